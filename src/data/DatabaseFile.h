#pragma once

#include <QString>
#include <QStringList>

// Whole-database operations on a fleet database, a file or a server
// database named by a connection URL: create a new one, check one.
namespace DatabaseFile {

// A PostgreSQL connection URI ("postgresql://..." or "postgres://...");
// anything else names a database file.
bool isServer(const QString& location);
// The location as it may be shown or printed: a password in a URL is hidden.
QString shownName(const QString& location);

// Creates a new, empty database with every table, key and link. Refuses an
// existing file, or a server database that already holds any of the tables.
// On failure returns false and sets *error.
bool create(const QString& location, QString* error = nullptr);

// Removes what create() made: the file, or the tables in the server database.
void remove(const QString& location);

// Schema and integrity check: empty list when the database is a sound one of ours.
QStringList check(const QString& location);

// The SQL that creates the ten tables in a file (for tools and tests that fill a file directly).
QStringList createStatements();

} // namespace DatabaseFile
