#include "data/Connection.h"

#include "data/DatabaseError.h"
#include "data/DatabaseFile.h"
#include "data/PostgresSession.h"
#include "data/SqliteSession.h"

#include <QDir>

Connection::Connection(QString location)
    : m_location(std::move(location))
{
}

Connection::~Connection() = default;

void Connection::setLocation(const QString& location)
{
    if (location == m_location)
        return;
    m_location = location;
    m_session.reset();
    m_idle.reset();
}

void Connection::open()
{
    if (m_session)
        return;
    if (DatabaseFile::isServer(m_location)) {
        // A connection lost while idle is noticed and made again by the session itself.
        m_session = m_idle ? std::move(m_idle) : std::make_unique<PostgresSession>(m_location);
        return;
    }
    // The name is resolved against the working directory at every open.
    m_session = std::make_unique<SqliteSession>(QDir::current().absoluteFilePath(m_location), [this] {
        if (m_lockWait)
            m_lockWait();
    });
}

void Connection::close()
{
    if (m_session && DatabaseFile::isServer(m_location))
        m_idle = std::move(m_session);
    m_session.reset();
}

DatabaseSession& Connection::session()
{
    if (!m_session)
        throw DatabaseError(DatabaseError::Kind::CannotOpen, QStringLiteral("The connection is closed."));
    return *m_session;
}
