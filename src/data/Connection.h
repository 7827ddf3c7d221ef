#pragma once

#include "data/DatabaseSession.h"

#include <QString>
#include <functional>
#include <memory>

// The connection `Konekcija`. Its location is a database file, named relative
// to the working directory and resolved at every open, or a PostgreSQL
// connection URL (DatabaseFile::isServer).
//
// A file is open for one load or one write only. A server connection is kept
// between operations, idle and outside any transaction: making one costs far
// more than a write, and nothing is held on the server while it waits.
class Connection {
public:
    static constexpr const char* DefaultFileName = "garvik.dbfx";

    explicit Connection(QString location = DefaultFileName);
    ~Connection();

    QString location() const { return m_location; }
    void setLocation(const QString& location);
    // Kept for callers that only ever name files.
    QString fileName() const { return m_location; }
    void setFileName(const QString& fileName) { setLocation(fileName); }

    // Opens an existing database of ours; never creates one. Throws
    // DatabaseError, whose kind tells a missing or foreign database from a busy one.
    void open();
    void close();
    bool isOpen() const { return m_session != nullptr; }
    DatabaseSession& session();

    // Called once whenever a load or write of the open session starts waiting
    // for another workstation's lock (the window shows that it waits).
    void setLockWaitHandler(std::function<void()> handler) { m_lockWait = std::move(handler); }

private:
    QString m_location;
    std::function<void()> m_lockWait;
    std::unique_ptr<DatabaseSession> m_session;
    std::unique_ptr<DatabaseSession> m_idle; // a server connection between operations
};
