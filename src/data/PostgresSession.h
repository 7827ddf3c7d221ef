#pragma once

#include "data/DatabaseSession.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

struct pg_conn;
struct pg_result;

// The fleet database on a PostgreSQL server, through libpq: the one place
// that knows the server's column types, its SQLSTATE codes and how a
// connection is made and kept.
//
// Values cross the wire as text (pictures as raw bytes), converted in one
// place for each direction. Money is numeric(19,4) and travels as its exact
// decimal text, never through a double.
class PostgresSession : public DatabaseSession {
public:
    // Connects and checks that the database holds our tables; throws
    // DatabaseError(CannotOpen) with the server's reason.
    explicit PostgresSession(const QString& url);
    ~PostgresSession() override;

    RowList readTable(const TableDef& table) override;
    std::vector<std::pair<DatasetRow*, QVariant>> writeBatch(const TableDef& table,
                                                             const std::vector<Dataset::HeldEdit>& edits) override;
    void insertRows(const TableDef& table, const std::vector<QVector<QVariant>>& rows) override;

    // Rows in the table, for tools that must not write over data.
    qint64 rowCount(const TableDef& table);

    static QStringList createStatements();
    // Creates the ten tables in the database the URL names; refuses a
    // database that already holds any of them.
    static bool createSchema(const QString& url, QString* error);
    // Drops the ten tables with their rows (a fill or copy that failed half way).
    static void dropSchema(const QString& url);
    // Schema, keys and the server's view of them: empty when all is sound.
    static QStringList checkDatabase(const QString& url);

    // How long a statement waits for a row or table another workstation holds.
    static constexpr int LockTimeoutMs = 5000;

private:
    struct Connect { };
    PostgresSession(const QString& url, Connect);
    void connect();
    void checkSchema();
    void advanceKeySequence(const TableDef& table);
    // Runs one operation; when the connection turns out to have been lost
    // while idle (its first statement fails that way), reconnects once and
    // runs it again.
    template <class Operation>
    auto runOperation(Operation op);
    struct Params;
    // Each returns a successful result (the caller clears it) or throws.
    pg_result* exec(const QByteArray& sql);
    pg_result* execPrepared(const QByteArray& name, const QByteArray& sql, const Params& params);
    void execOrThrow(const QByteArray& sql);
    [[noreturn]] void fail(pg_result* result);
    void rollbackQuietly();

    QString m_url;
    pg_conn* m_conn = nullptr;
    bool m_firstStatement = false; // no statement of the running operation has reached the server yet
    QHash<QByteArray, bool> m_prepared;
};
