/*
 * Decides whether a backup of the database file is due and makes it under a lock file in the
 * backup folder. It then deletes the backups the rotation no longer keeps and old unfinished
 * copies. run passes checks that each can end it early with a Result: server database, no file,
 * unwritable folder, not due, lock held, and a second due check inside the lock. The QLockFile is
 * released when run returns, so making, rotating and cleaning all happen while it is held.
 */
#include "data/AutomaticBackup.h"

#include "data/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

namespace AutomaticBackup {

namespace {

// Longer than any backup takes; a lock left by a workstation that crashed
// stops holding up the others after this.
constexpr int StaleLockMs = 15 * 60 * 1000;

// Unfinished copies of a backup that was cut short (the machine went down).
void removeLeftovers(const QString& folder)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList parts = QDir(folder).entryInfoList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& part : parts) {
        // Only copies untouched for more than a day are removed, so a copy still being written
        // stays.
        if (part.lastModified().secsTo(now) > 24 * 3600)
            QFile::remove(part.absoluteFilePath());
    }
}

} // namespace

bool due(const QList<DatabaseBackup::Entry>& backups, const QDateTime& now)
{
    for (const DatabaseBackup::Entry& backup : backups) {
        // Taking the absolute value counts a backup dated up to 24 hours ahead of now. An empty
        // list is always due.
        if (std::abs(backup.taken.secsTo(now)) < 24 * 3600)
            return false;
    }
    return true;
}

QStringList expired(const QList<DatabaseBackup::Entry>& backups)
{
    QList<DatabaseBackup::Entry> newestFirst = backups;
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const DatabaseBackup::Entry& a, const DatabaseBackup::Entry& b) { return a.taken > b.taken; });
    QSet<QString> keep;
    // Walking from the newest, the first backup met in a period is that period's newest.
    auto keepNewestOf = [&](int periods, auto periodOf) {
        QSet<qint64> seen;
        for (const DatabaseBackup::Entry& backup : newestFirst) {
            const qint64 period = periodOf(backup.taken.date());
            if (seen.contains(period))
                continue;
            // This is checked after the seen test, so once the limit is full, the walk stops at
            // the first backup of a new period.
            if (seen.size() == periods)
                break;
            seen.insert(period);
            keep.insert(backup.path);
        }
    };
    // Days are keyed by Julian day, weeks by ISO week-year and week, months by year and month. So
    // 2024-12-30, in ISO week 1 of 2025, gets the week key 202501. The older of two backups on one
    // day is never kept, because the newer one shares its day, week and month and is met first.
    keepNewestOf(7, [](const QDate& d) { return d.toJulianDay(); });
    keepNewestOf(4, [](const QDate& d) {
        int year = 0;
        const int week = d.weekNumber(&year);
        return qint64(year) * 100 + week;
    });
    keepNewestOf(12, [](const QDate& d) { return qint64(d.year()) * 100 + d.month(); });
    QStringList gone;
    for (const DatabaseBackup::Entry& backup : newestFirst) {
        if (!keep.contains(backup.path))
            gone << backup.path;
    }
    return gone;
}

Result run(const QString& databasePath, const QDateTime& now, const DatabaseBackup::Options& options)
{
    using Kind = Result::Kind;
    if (DatabaseFile::isServer(databasePath))
        return {Kind::Skipped, {}, DatabaseBackup::serverDatabaseText(), {}};
    if (!QFileInfo(databasePath).isFile())
        return {Kind::Skipped, {}, QStringLiteral("There is no database file to back up."), {}};
    const QString folder = DatabaseBackup::defaultFolder(databasePath);
    const QFileInfo folderInfo(folder);
    // The folder may not exist yet; then its parent must be writable, for mkpath to create it.
    const QString writable = folderInfo.exists() ? folder : folderInfo.absolutePath();
    if (!QFileInfo(writable).isWritable())
        return {Kind::Skipped,
                {},
                QStringLiteral("%1 cannot be written here.").arg(QDir::toNativeSeparators(writable)),
                {}};
    // This is checked before mkpath, so a run with nothing due creates no folder.
    if (!due(DatabaseBackup::list(folder, databasePath), now))
        return {Kind::NotDue, {}, {}, {}};
    if (!QDir().mkpath(folder))
        return {
            Kind::Failed, {}, QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)), {}};

    QLockFile lock(QDir(folder).filePath(QStringLiteral(".backup.lock")));
    lock.setStaleLockTime(StaleLockMs);
    // tryLock(0) does not wait. LockFailedError means another process holds the lock; any other
    // error counts as a failure.
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            return {Kind::Skipped, {}, QStringLiteral("Another workstation is making the backup."), {}};
        return {
            Kind::Failed, {}, QStringLiteral("Cannot lock the folder %1.").arg(QDir::toNativeSeparators(folder)), {}};
    }
    // The workstation that held the lock before may have just made today's backup.
    if (!due(DatabaseBackup::list(folder, databasePath), now))
        return {Kind::NotDue, {}, {}, {}};

    const DatabaseBackup::Outcome made = DatabaseBackup::make(databasePath, folder, now, options);
    // A cancelled backup is reported as Skipped, not Failed.
    if (made.failure == DatabaseBackup::Failure::Cancelled)
        return {Kind::Skipped, {}, made.text, {}};
    if (!made.ok())
        return {Kind::Failed, {}, made.text, {}};
    Result result{Kind::Made, made.path, {}, {}};
    // The folder is listed again so the rotation sees the new backup. removed lists only files
    // actually deleted.
    for (const QString& old : expired(DatabaseBackup::list(folder, databasePath))) {
        if (QFile::remove(old))
            result.removed << old;
    }
    removeLeftovers(folder);
    return result;
}

} // namespace AutomaticBackup
