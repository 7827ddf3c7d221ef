#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// Creates a new database under a temporary name in the same folder, hands
// that name to fill (which throws to give up), and renames the file into
// place only when it is complete: an interrupted run leaves no file at path,
// and an existing file is never replaced.
bool build(const QString& path, const std::function<void(const QString& temporaryPath)>& fill,
           QString* error = nullptr);

// What a check found, worst first.
enum class Verdict {
    Sound,
    Missing, // no file at that path
    Locked, // another process held a lock for longer than the check waits
    NeedsRecovery, // an interrupted write left a journal that could not be rolled back here
    Damaged, // truncated, malformed, or failing the integrity check
    NotOurs, // not a fleet database, or its tables differ from ours
    Problems, // a fleet database whose data breaks a rule (rows of missing vehicles, WAL journaling)
};

struct CheckResult {
    Verdict verdict = Verdict::Sound;
    QStringList details; // what was found, one line each
    bool recovered = false; // an interrupted write's journal was rolled back first
};

// The whole check: waits up to waitMs for locks, rolls back the journal of an
// interrupted write when the file can be written, then compares the whole
// schema with ours (tables, fields, types, widths, keys, links, indexes) and
// runs the integrity and link checks.
CheckResult inspect(const QString& path, int waitMs = 10000);
// "sound", "locked", "needs recovery", "damaged", "not a fleet database", "problems found".
QString verdictText(Verdict verdict);

// Schema and integrity check: empty list when the database is a sound one of ours.
QStringList check(const QString& location);

// The SQL that creates the ten tables in a file (for tools and tests that fill a file directly).
QStringList createStatements();

} // namespace DatabaseFile
