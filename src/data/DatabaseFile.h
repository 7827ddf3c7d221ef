#pragma once

#include <QString>
#include <QStringList>

// Whole-file operations on a fleet database: create a new one, check one.
namespace DatabaseFile {

// Creates a new, empty database with every table, key and link. Refuses an
// existing file. On failure returns false and sets *error.
bool create(const QString& path, QString* error = nullptr);

// Schema and integrity check: empty list when the file is a sound database of ours.
QStringList check(const QString& path);

// The SQL that creates the ten tables (for tools and tests that fill a file directly).
QStringList createStatements();

} // namespace DatabaseFile
