#include "Connection.h"

#include "DatabaseError.h"
#include "SqliteSession.h"

#include <QDir>

Connection::Connection(QString fileName)
    : m_fileName(std::move(fileName))
{
}

Connection::~Connection() = default;

void Connection::open()
{
    if (m_session)
        return;
    // The name is resolved against the working directory at every open.
    m_session = std::make_unique<SqliteSession>(QDir::current().absoluteFilePath(m_fileName));
}

void Connection::close()
{
    m_session.reset();
}

DatabaseSession& Connection::session()
{
    if (!m_session)
        throw DatabaseError(DatabaseError::Kind::CannotOpen, QStringLiteral("The connection is closed."));
    return *m_session;
}
