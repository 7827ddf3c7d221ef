#include "data/DatabaseBackup.h"

#include "data/DatabaseFile.h"
#include "data/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>
#include <unistd.h>

#include <functional>

namespace DatabaseBackup {

namespace {

const QString StampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString suffixOf(const QString& databasePath)
{
    const QString suffix = QFileInfo(databasePath).suffix();
    return suffix.isEmpty() ? QStringLiteral("dbfx") : suffix;
}

QString baseOf(const QString& databasePath) { return QFileInfo(databasePath).completeBaseName(); }

// A name no other process picks, for a file that is not finished yet. The
// leading dot keeps it out of listings.
QString temporaryName(const QDir& folder, const QString& finalName)
{
    return folder.filePath(QStringLiteral(".%1.%2.part")
                               .arg(finalName)
                               .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

// Data reaches the disk before the file gets the name that makes it count.
bool syncFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(from, in.errorString());
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(to, out.errorString());
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
            *error =
                QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, n < 0 ? in.errorString() : out.errorString());
            out.remove();
            return false;
        }
        if (n == 0)
            break;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(to, out.errorString());
        out.remove();
        return false;
    }
    return true;
}

// Renames to the first free name that `nameFor(i)` gives, i = 0, 1, ...: a
// second backup within the same second takes the next second's name.
QString renameToFreeName(const QString& from, const std::function<QString(int)>& nameFor)
{
    for (int i = 0; i < 120; ++i) {
        const QString to = nameFor(i);
        if (!QFileInfo::exists(to) && QFile::rename(from, to))
            return to;
    }
    return QString();
}

// An open SQLite handle, closed however the scope is left.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
    int open(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
        if (db)
            sqlite3_extended_result_codes(db, 1);
        return rc;
    }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// SQLite deletes a journal that it finds beside a file it cannot read, so a
// file without even the header is recognised before SQLite opens it.
bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool isDamaged(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// Reads the mark that makes a file ours. The result code tells a busy file from a damaged one.
int readApplicationId(Db& db, int* id)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db.db, "PRAGMA application_id", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *id = sqlite3_column_int(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

QString busyText(const QString& path)
{
    return QStringLiteral("%1 is in use: another workstation is writing to it. Try again when it has finished.")
        .arg(QDir::toNativeSeparators(path));
}

QString notOursText(const QString& path)
{
    return QStringLiteral("%1 is not a fleet database.").arg(QDir::toNativeSeparators(path));
}

// One step of a backup, waiting out locks of other workstations for at most
// the busy timeout. SQLITE_OK: more to copy; SQLITE_DONE: copied and committed.
int step(sqlite3_backup* backup, int pages, const Options& options)
{
    QElapsedTimer busy;
    for (;;) {
        if (options.cancel && options.cancel->load())
            return SQLITE_INTERRUPT;
        const int rc = sqlite3_backup_step(backup, pages);
        if (!isBusy(rc))
            return rc;
        if (!busy.isValid())
            busy.start();
        else if (busy.elapsed() > options.busyTimeoutMs)
            return rc;
        QThread::msleep(20);
    }
}

// Copies the live database page by page into a new file through SQLite's
// backup interface: the copy is one consistent state of the database, never
// a write caught half done.
Outcome copyLive(const QString& databasePath, const QString& target, const Options& options)
{
    Db source;
    if (source.open(databasePath, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        return {Failure::Io, {}, QStringLiteral("Cannot open %1: %2").arg(databasePath, source.error())};
    sqlite3_busy_timeout(source.db, options.busyTimeoutMs);
    int id = 0;
    const int rc = readApplicationId(source, &id);
    if (isBusy(rc))
        return {Failure::Busy, {}, busyText(databasePath)};
    if (rc != SQLITE_OK || id != Schema::ApplicationId)
        return {Failure::NotOurs, {}, notOursText(databasePath)};

    Db copy;
    if (copy.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
        return {Failure::Io, {}, QStringLiteral("Cannot create %1: %2").arg(target, copy.error())};
    // The copy is synced once, as a whole, before it is renamed; a copy cut
    // short is never renamed, so it needs no journal of its own.
    copy.exec("PRAGMA journal_mode = OFF");
    copy.exec("PRAGMA synchronous = OFF");

    sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source.db, "main");
    if (!backup)
        return {Failure::Io, {}, QStringLiteral("Cannot copy %1: %2").arg(databasePath, copy.error())};
    // A write by another workstation between two steps restarts the copy.
    // After a few restarts the source keeps a read lock until the copy is
    // done: writers then wait for the rest of the copy instead of restarting it.
    int previous = -1;
    int restarts = 0;
    bool holding = false;
    auto afterStep = [&](int remaining) {
        if (!holding && previous >= 0 && remaining > previous && ++restarts >= options.restartsBeforeHolding) {
            if (source.exec("BEGIN") == SQLITE_OK && source.exec("SELECT count(*) FROM sqlite_master") == SQLITE_OK)
                holding = true;
            else
                source.exec("ROLLBACK");
        }
        previous = remaining;
    };
    int stepped;
    while ((stepped = step(backup, options.pagesPerStep, options)) == SQLITE_OK)
        afterStep(sqlite3_backup_remaining(backup));
    sqlite3_backup_finish(backup);
    if (holding)
        source.exec("COMMIT");
    if (stepped == SQLITE_INTERRUPT)
        return {Failure::Cancelled, {}, QStringLiteral("The backup was stopped.")};
    if (isBusy(stepped))
        return {Failure::Busy, {}, busyText(databasePath)};
    if (stepped != SQLITE_DONE)
        return {Failure::Io,
                {},
                QStringLiteral("Cannot copy %1: %2").arg(databasePath, QString::fromUtf8(sqlite3_errstr(stepped)))};
    if (sqlite3_close(copy.db) != SQLITE_OK)
        return {Failure::Io, {}, QStringLiteral("Cannot write %1: %2").arg(target, copy.error())};
    copy.db = nullptr;
    if (!syncFile(target))
        return {Failure::Io, {}, QStringLiteral("Cannot write %1.").arg(target)};
    return {};
}

// A copy counts when the fleet file check finds it sound. Rows that break a
// data rule (a tyre row of a vehicle that no longer exists) are kept as they
// are: a backup holds what the database held.
QStringList soundnessProblems(const QString& path)
{
    const DatabaseFile::CheckResult result = DatabaseFile::inspect(path);
    if (result.verdict == DatabaseFile::Verdict::Sound || result.verdict == DatabaseFile::Verdict::Problems)
        return {};
    return result.details.isEmpty() ? QStringList{DatabaseFile::verdictText(result.verdict)} : result.details;
}

// Copies the database file of an open connection through that connection's
// own file handle. Opening and closing the file anywhere else in this process
// would drop every lock SQLite holds on it (POSIX locks belong to the process,
// and any close releases them), and another workstation could then write
// while the file is believed locked.
bool copyThroughConnection(sqlite3* db, const QString& to, QString* error)
{
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods
        || file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        *error = QStringLiteral("Cannot read the database file.");
        return false;
    }
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(to, out.errorString());
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = int(std::min<sqlite3_int64>(buffer.size(), size - offset));
        if (file->pMethods->xRead(file, buffer.data(), n, offset) != SQLITE_OK
            || out.write(buffer.constData(), n) != n) {
            *error = QStringLiteral("Cannot copy the database file to %1.").arg(to);
            out.remove();
            return false;
        }
        offset += n;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(to, out.errorString());
        out.remove();
        return false;
    }
    return true;
}

QString asideName(const QString& databasePath, const QDateTime& when)
{
    const QFileInfo info(databasePath);
    return info.absoluteDir().filePath(
        QStringLiteral("%1-before-restore-%2.%3")
            .arg(baseOf(databasePath), when.toString(StampFormat), suffixOf(databasePath)));
}

// A current file that SQLite cannot read at all is moved aside as it is,
// with its rollback journal, which must never be applied to the restored file.
Outcome replaceByRename(const QString& backupPath, const QString& databasePath, const QDateTime& now)
{
    const QFileInfo info(databasePath);
    const QString temp = temporaryName(info.absoluteDir(), info.fileName());
    QString error;
    if (!copyFile(backupPath, temp, &error))
        return {Failure::Io, {}, error};
    const QString journal = databasePath + QStringLiteral("-journal");
    QString aside;
    if (info.exists()) {
        aside = renameToFreeName(databasePath, [&](int i) { return asideName(databasePath, now.addSecs(i)); });
        if (aside.isEmpty()) {
            QFile::remove(temp);
            return {Failure::Io, {}, QStringLiteral("Cannot move %1 aside.").arg(databasePath)};
        }
    }
    const bool journalMoved = !aside.isEmpty() && QFileInfo::exists(journal);
    if ((journalMoved && !QFile::rename(journal, aside + QStringLiteral("-journal")))
        || !QFile::rename(temp, databasePath)) {
        if (journalMoved)
            QFile::rename(aside + QStringLiteral("-journal"), journal);
        if (!aside.isEmpty())
            QFile::rename(aside, databasePath);
        QFile::remove(temp);
        return {Failure::Io,
                {},
                QStringLiteral("Cannot put the backup in place of %1; nothing was changed.").arg(databasePath)};
    }
    return {Failure::None, aside, {}};
}

} // namespace

QString serverDatabaseText()
{
    return QStringLiteral(
        "The database is on a PostgreSQL server: back it up and restore it with the server's own tools "
        "(pg_dump and pg_restore). Motrino makes no backups of a server database.");
}

QString defaultFolder(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backups"));
}

QString fileName(const QString& databasePath, const QDateTime& taken)
{
    return QStringLiteral("%1-%2.%3").arg(baseOf(databasePath), taken.toString(StampFormat), suffixOf(databasePath));
}

std::optional<QDateTime> takenFrom(const QString& fileName, const QString& databasePath)
{
    const QRegularExpression pattern(
        QStringLiteral("^%1-(\\d{8}-\\d{6})\\.%2$")
            .arg(QRegularExpression::escape(baseOf(databasePath)), QRegularExpression::escape(suffixOf(databasePath))));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime taken = QDateTime::fromString(match.captured(1), StampFormat);
    if (!taken.isValid())
        return std::nullopt;
    return taken;
}

QList<Entry> list(const QString& folder, const QString& databasePath)
{
    QList<Entry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        if (const auto taken = takenFrom(file.fileName(), databasePath))
            entries.append({file.absoluteFilePath(), *taken, file.size()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.taken > b.taken; });
    return entries;
}

Outcome make(const QString& databasePath, const QString& folder, const QDateTime& now, const Options& options)
{
    if (DatabaseFile::isServer(databasePath))
        return {Failure::NotOurs, {}, serverDatabaseText()};
    if (!QFileInfo(databasePath).isFile())
        return {Failure::Missing,
                {},
                QStringLiteral("No such database file: %1").arg(QDir::toNativeSeparators(databasePath))};
    if (!QDir().mkpath(folder))
        return {Failure::Io, {}, QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder))};
    const QDir dir(folder);
    const QString temp = temporaryName(dir, fileName(databasePath, now));
    Outcome copied = copyLive(databasePath, temp, options);
    if (!copied.ok()) {
        QFile::remove(temp);
        return copied;
    }
    const QStringList problems = soundnessProblems(temp);
    if (options.cancel && options.cancel->load()) {
        QFile::remove(temp);
        return {Failure::Cancelled, {}, QStringLiteral("The backup was stopped.")};
    }
    if (!problems.isEmpty()) {
        QFile::remove(temp);
        return {Failure::Damaged,
                {},
                QStringLiteral("The copy of %1 failed its check, so it was not kept: %2")
                    .arg(QDir::toNativeSeparators(databasePath), problems.join(QStringLiteral(" ")))};
    }
    const QString written =
        renameToFreeName(temp, [&](int i) { return dir.filePath(fileName(databasePath, now.addSecs(i))); });
    if (written.isEmpty()) {
        QFile::remove(temp);
        return {Failure::Io, {}, QStringLiteral("Cannot name the backup in %1.").arg(QDir::toNativeSeparators(folder))};
    }
    return {Failure::None, written, {}};
}

Outcome restore(const QString& backupPath, const QString& databasePath, const QDateTime& now, const Options& options)
{
    if (DatabaseFile::isServer(databasePath))
        return {Failure::NotOurs, {}, serverDatabaseText()};
    if (!QFileInfo(backupPath).isFile())
        return {Failure::Missing, {}, QStringLiteral("No such backup: %1").arg(QDir::toNativeSeparators(backupPath))};
    const QStringList problems = soundnessProblems(backupPath);
    if (!problems.isEmpty())
        return {Failure::Damaged,
                {},
                QStringLiteral("%1 is not a sound backup, so nothing was restored: %2")
                    .arg(QDir::toNativeSeparators(backupPath), problems.join(QStringLiteral(" ")))};
    if (QFileInfo(backupPath).canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath())
        return {Failure::Io,
                {},
                QStringLiteral("%1 is the database itself; nothing was restored.")
                    .arg(QDir::toNativeSeparators(backupPath))};
    if (!QFileInfo::exists(databasePath) || !hasSqliteHeader(databasePath))
        return replaceByRename(backupPath, databasePath, now);

    // A readable current file is overwritten through SQLite itself, under its
    // own lock and journal: a workstation that waits for the file meanwhile
    // writes to the restored file afterwards, never into the file moved aside,
    // and a restore cut short is rolled back like any other write.
    Db current;
    if (current.open(databasePath, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        return {Failure::Io, {}, QStringLiteral("Cannot open %1: %2").arg(databasePath, current.error())};
    sqlite3_busy_timeout(current.db, options.busyTimeoutMs);
    int id = 0;
    const int rc = readApplicationId(current, &id);
    if (isBusy(rc))
        return {Failure::Busy, {}, busyText(databasePath)};
    if (isDamaged(rc)) {
        sqlite3_close(current.db);
        current.db = nullptr;
        return replaceByRename(backupPath, databasePath, now);
    }
    if (rc != SQLITE_OK)
        return {Failure::Io, {}, QStringLiteral("Cannot read %1: %2").arg(databasePath, current.error())};
    if (id != Schema::ApplicationId)
        return {Failure::NotOurs, {}, notOursText(databasePath) + QStringLiteral(" It was not replaced.")};

    Db backupDb;
    if (backupDb.open(backupPath, SQLITE_OPEN_READONLY) != SQLITE_OK)
        return {Failure::Io, {}, QStringLiteral("Cannot open %1: %2").arg(backupPath, backupDb.error())};
    sqlite3_backup* backup = sqlite3_backup_init(current.db, "main", backupDb.db, "main");
    if (!backup)
        return {Failure::Io, {}, QStringLiteral("Cannot restore %1: %2").arg(databasePath, current.error())};
    auto abandon = [&](Outcome outcome) {
        sqlite3_backup_finish(backup); // rolls the current file back to where it was
        return outcome;
    };
    // The first page takes the current file's write lock and keeps it: no
    // other workstation changes the file from here until the restore is done.
    // The file on disk is untouched until the commit, so it is copied aside as it is.
    int stepped = step(backup, 1, options);
    if (isBusy(stepped))
        return abandon({Failure::Busy, {}, busyText(databasePath)});
    if (isDamaged(stepped)) {
        sqlite3_backup_finish(backup);
        sqlite3_close(current.db);
        current.db = nullptr;
        return replaceByRename(backupPath, databasePath, now);
    }
    if (stepped != SQLITE_OK) // a fleet database has far more than one page, so never SQLITE_DONE here
        return abandon(
            {Failure::Io,
             {},
             QStringLiteral("Cannot restore %1: %2").arg(databasePath, QString::fromUtf8(sqlite3_errstr(stepped)))});

    const QFileInfo info(databasePath);
    const QString temp = temporaryName(info.absoluteDir(), info.fileName());
    QString error;
    if (!copyThroughConnection(current.db, temp, &error))
        return abandon({Failure::Io, {}, error + QStringLiteral(" Nothing was changed.")});
    const QString aside = renameToFreeName(temp, [&](int i) { return asideName(databasePath, now.addSecs(i)); });
    if (aside.isEmpty()) {
        QFile::remove(temp);
        return abandon({Failure::Io,
                        {},
                        QStringLiteral("Cannot keep a copy of %1 beside it; nothing was changed.").arg(databasePath)});
    }
    stepped = step(backup, -1, options);
    if (stepped != SQLITE_DONE) {
        QFile::remove(aside);
        return abandon({isBusy(stepped) ? Failure::Busy : Failure::Io,
                        {},
                        (isBusy(stepped) ? busyText(databasePath)
                                         : QStringLiteral("Cannot restore %1: %2")
                                               .arg(databasePath, QString::fromUtf8(sqlite3_errstr(stepped))))
                            + QStringLiteral(" Nothing was changed.")});
    }
    if (sqlite3_backup_finish(backup) != SQLITE_OK) {
        QFile::remove(aside);
        return {Failure::Io,
                {},
                QStringLiteral("Cannot restore %1: %2 Nothing was changed.").arg(databasePath, current.error())};
    }
    return {Failure::None, aside, {}};
}

std::optional<int> vehicleCount(const QString& path)
{
    Db db;
    if (db.open(path, SQLITE_OPEN_READONLY) != SQLITE_OK)
        return std::nullopt;
    sqlite3_stmt* stmt = nullptr;
    std::optional<int> count;
    if (sqlite3_prepare_v2(db.db, "SELECT count(*) FROM \"Vozilo_Osnovno\"", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

} // namespace DatabaseBackup
