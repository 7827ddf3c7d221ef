#include "DatabaseFile.h"

#include "SqliteSession.h"

namespace DatabaseFile {

bool create(const QString& path, QString* error) { return SqliteSession::createFile(path, error); }
QStringList check(const QString& path) { return SqliteSession::checkFile(path); }
QStringList createStatements() { return SqliteSession::createStatements(); }

} // namespace DatabaseFile
