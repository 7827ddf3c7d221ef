#pragma once

#include "DatabaseSession.h"

#include <QString>
#include <memory>

// The connection `Konekcija`: a file name resolved against the working
// directory each time it opens, open for one load or one write only.
class Connection {
public:
    static constexpr const char* DefaultFileName = "garvik.dbfx";

    explicit Connection(QString fileName = DefaultFileName);
    ~Connection();

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Opens an existing database file of ours; never creates one. Throws DatabaseError (CannotOpen).
    void open();
    void close();
    bool isOpen() const { return m_session != nullptr; }
    DatabaseSession& session();

private:
    QString m_fileName;
    std::unique_ptr<DatabaseSession> m_session;
};
