#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// Backups of a fleet database file: consistent copies taken while other
// workstations keep writing, checked before they count, and put back in one
// step. A backup is a complete database file named after the database and the
// moment it was taken: "garvik-20261212-083000.dbfx" for "garvik.dbfx".
namespace DatabaseBackup {

// A database on a server (DatabaseFile::isServer) is backed up with the
// server's own tools; only a database file has backups of ours.
QString serverDatabaseText();

// "backups" beside the database file.
QString defaultFolder(const QString& databasePath);
// The name of a backup of the database taken at the given local time.
QString fileName(const QString& databasePath, const QDateTime& taken);
// The moment in a backup's name; empty for a file that is not a backup of this database.
std::optional<QDateTime> takenFrom(const QString& fileName, const QString& databasePath);

struct Entry {
    QString path;
    QDateTime taken;
    qint64 size = 0;
};
// The backups of the database in the folder, newest first.
QList<Entry> list(const QString& folder, const QString& databasePath);

enum class Failure {
    None,
    Missing, // the database (or the backup) does not exist
    NotOurs, // a file that is not a fleet database
    Damaged, // the backup, or the copy just taken, fails the integrity or schema check
    Busy, // another workstation holds the file longer than we wait
    Cancelled,
    Io, // a folder or file that cannot be created, written or renamed
};

struct Outcome {
    Failure failure = Failure::None;
    QString path; // the backup written; after a restore, where the previous file was kept (may be empty)
    QString text; // what went wrong, for the user
    bool ok() const { return failure == Failure::None; }
};

struct Options {
    // Pages copied between two looks at the source. Small steps let other
    // workstations write between them; a write restarts the copy.
    int pagesPerStep = 1024;
    // Restarts after which the copy holds a read lock until it is done, so a
    // busy office cannot keep it from ever finishing.
    int restartsBeforeHolding = 3;
    // How long a lock held by another workstation is waited for.
    int busyTimeoutMs = 5000;
    const std::atomic<bool>* cancel = nullptr;
};

// Copies the live database into the folder (created when missing) under the
// name for `now` (a later second when that name is taken). The copy is written
// under a temporary name, checked, and only then renamed into place.
Outcome make(const QString& databasePath, const QString& folder, const QDateTime& now, const Options& options = {});

// Puts a checked backup in place of the database, all or nothing. The current
// file is kept beside it as "<name>-before-restore-YYYYMMDD-HHMMSS.dbfx".
// Refuses a backup that fails its check and a database that another
// workstation is writing.
Outcome restore(const QString& backupPath, const QString& databasePath, const QDateTime& now,
                const Options& options = {});

// The number of vehicles in a backup; empty when it cannot be read.
std::optional<int> vehicleCount(const QString& path);

} // namespace DatabaseBackup
