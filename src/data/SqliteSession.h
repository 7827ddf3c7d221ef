#pragma once

#include "DatabaseSession.h"

#include <QStringList>

struct sqlite3;

// The fleet database on SQLite: the one place that knows SQLite's column
// types, how a file is opened, how a busy file is waited for and what its
// result codes mean.
class SqliteSession : public DatabaseSession {
public:
    // Opens an existing file of ours for reading and writing; throws DatabaseError(CannotOpen).
    explicit SqliteSession(const QString& path);
    ~SqliteSession() override;

    std::vector<QVector<QVariant>> readTable(const TableDef& table) override;
    std::vector<std::pair<DatasetRow*, QVariant>> writeBatch(
        const TableDef& table, const std::vector<Dataset::HeldEdit>& edits) override;
    void insertRows(const TableDef& table, const std::vector<QVector<QVariant>>& rows) override;

    static QStringList createStatements();
    static bool createFile(const QString& path, QString* error);
    static QStringList checkFile(const QString& path);

    // How long a write waits for another workstation before giving up.
    static constexpr int BusyTimeoutMs = 5000;

private:
    void exec(const char* sql);
    [[noreturn]] void fail(int rc, const QString& context = QString());

    sqlite3* m_db = nullptr;
};
