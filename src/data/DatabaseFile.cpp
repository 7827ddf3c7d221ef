#include "DatabaseFile.h"

#include "PostgresSession.h"
#include "SqliteSession.h"

#include <QFile>
#include <QRegularExpression>

namespace DatabaseFile {

bool isServer(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString shownName(const QString& location)
{
    if (!isServer(location))
        return location;
    QString shown = location;
    // user:secret@host and ?password=secret
    static const QRegularExpression userPassword(QStringLiteral("^([a-zA-Z]+://[^:/@?]*):[^@/?]*@"));
    static const QRegularExpression passwordParameter(QStringLiteral("([?&]password=)[^&]*"), QRegularExpression::CaseInsensitiveOption);
    shown.replace(userPassword, QStringLiteral("\\1:***@"));
    shown.replace(passwordParameter, QStringLiteral("\\1***"));
    return shown;
}

bool create(const QString& location, QString* error)
{
    return isServer(location) ? PostgresSession::createSchema(location, error) : SqliteSession::createFile(location, error);
}

void remove(const QString& location)
{
    if (isServer(location))
        PostgresSession::dropSchema(location);
    else
        QFile::remove(location);
}

QStringList check(const QString& location)
{
    return isServer(location) ? PostgresSession::checkDatabase(location) : SqliteSession::checkFile(location);
}

QStringList createStatements() { return SqliteSession::createStatements(); }

} // namespace DatabaseFile
