#pragma once

#include "data/DatabaseSession.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>

struct sqlite3;

// The fleet database on SQLite: the one place that knows SQLite's column
// types, how a file is opened, how a busy file is waited for and what its
// result codes mean.
class SqliteSession : public DatabaseSession {
public:
    // Opens an existing file of ours for reading and writing. Throws
    // DatabaseError: CannotOpen for a missing file, NotOurs for a foreign one
    // or one whose tables differ from ours, Busy, Corrupt, ... as met.
    // lockWait is called once whenever an operation starts waiting for
    // another workstation's lock.
    explicit SqliteSession(const QString& path, std::function<void()> lockWait = {});
    ~SqliteSession() override;

    RowList readTable(const TableDef& table) override;
    std::vector<std::pair<DatasetRow*, QVariant>> writeBatch(const TableDef& table,
                                                             const std::vector<Dataset::HeldEdit>& edits) override;
    void insertRows(const TableDef& table, const std::vector<QVector<QVariant>>& rows) override;

    static QStringList createStatements();

    // How long a load or write waits for another workstation before giving up.
    static constexpr int DefaultBusyTimeoutMs = 5000;
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

private:
    static int waitForLock(void* self, int attempt);
    void checkShape();
    void exec(const char* sql);
    [[noreturn]] void fail(int rc, const QString& context = QString());

    sqlite3* m_db = nullptr;
    std::function<void()> m_lockWait;
    QElapsedTimer m_waiting;
};
