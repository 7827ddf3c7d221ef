/*
 * Implements the backup, restore and backups commands of motrino-db. run separates the command
 * name from its arguments and dispatches, sending any name other than backup or restore to the
 * listing. Each command checks its argument count, returning 2 through usage, refuses a server
 * database with exit 1, then calls DatabaseBackup and prints paths with native separators. When no
 * file is given, the database is garvik.dbfx.
 */
#include "tools/BackupCommands.h"

#include "data/DatabaseBackup.h"
#include "data/DatabaseFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace BackupCommands {

namespace {

// The database name used whenever a command is given no file.
const QString DefaultFile = QStringLiteral("garvik.dbfx");

// Exit code 2 marks bad usage, distinct from 1 for a failed operation.
int usage(const QString& text)
{
    QTextStream(stderr) << "motrino-db: " << text << "\nSee motrino-db --help.\n";
    return 2;
}

int fail(const QString& text)
{
    QTextStream(stderr) << "motrino-db: " << text << "\n";
    return 1;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

int backup(QStringList args)
{
    QString folder;
    // --to may stand anywhere; the pair is removed so only the file remains, e.g.
    // ["my.dbfx","--to","bk"] gives folder "bk" and args ["my.dbfx"].
    const int to = args.indexOf(QStringLiteral("--to"));
    if (to >= 0) {
        // A trailing --to has no folder after it.
        if (to + 1 >= args.size())
            return usage(QStringLiteral("--to needs a folder."));
        folder = args.at(to + 1);
        args.remove(to, 2);
    }
    if (args.size() > 1)
        return usage(QStringLiteral("backup takes at most one database file."));
    const QString file = args.value(0, DefaultFile);
    if (DatabaseFile::isServer(file))
        return fail(DatabaseBackup::serverDatabaseText());
    if (folder.isEmpty())
        folder = DatabaseBackup::defaultFolder(file);
    const DatabaseBackup::Outcome outcome = DatabaseBackup::make(file, folder, QDateTime::currentDateTime());
    if (!outcome.ok())
        return fail(outcome.text);
    QTextStream(stdout) << shown(outcome.path) << "\n";
    return 0;
}

int restore(const QStringList& args)
{
    if (args.isEmpty())
        return usage(QStringLiteral("restore needs the backup to put back."));
    if (args.size() > 2)
        return usage(QStringLiteral("restore takes a backup and at most one database file."));
    // args[0] is the backup to restore; args[1], if present, is the database it replaces.
    const QString file = args.value(1, DefaultFile);
    if (DatabaseFile::isServer(file))
        return fail(DatabaseBackup::serverDatabaseText());
    const DatabaseBackup::Outcome outcome = DatabaseBackup::restore(args.at(0), file, QDateTime::currentDateTime());
    if (!outcome.ok())
        return fail(outcome.text);
    QTextStream out(stdout);
    out << "Restored " << shown(file) << " from " << shown(args.at(0)) << ".\n";
    // A path comes back only when the previous file was kept, and only then is it reported.
    if (!outcome.path.isEmpty())
        out << "The previous file is kept as " << shown(outcome.path) << ".\n";
    return 0;
}

int list(const QStringList& args)
{
    if (args.size() > 1)
        return usage(QStringLiteral("backups takes at most one database file."));
    const QString file = args.value(0, DefaultFile);
    if (DatabaseFile::isServer(file))
        return fail(DatabaseBackup::serverDatabaseText());
    // Lists only the default folder; unlike backup, this command takes no --to.
    const QString folder = DatabaseBackup::defaultFolder(file);
    const QList<DatabaseBackup::Entry> backups = DatabaseBackup::list(folder, file);
    QTextStream out(stdout);
    if (backups.isEmpty()) {
        out << "No backups of " << shown(file) << " in " << shown(folder) << ".\n";
        return 0;
    }
    out << "Backups of " << shown(file) << " in " << shown(folder) << ", newest first:\n";
    const QLocale c = QLocale::c();
    for (const DatabaseBackup::Entry& backup : backups) {
        // A backup that cannot be read shows as "unreadable" instead of stopping the list.
        const std::optional<int> vehicles = DatabaseBackup::vehicleCount(backup.path);
        // The C locale keeps sizes the same on every system; padding to 9 and 14 characters keeps
        // the columns aligned.
        out << backup.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  "
            << c.formattedDataSize(backup.size, 1, QLocale::DataSizeTraditionalFormat).rightJustified(9) << "  "
            << (vehicles ? QStringLiteral("%1 vehicles").arg(*vehicles) : QStringLiteral("unreadable"))
                   .leftJustified(14)
            << "  " << QFileInfo(backup.path).fileName() << "\n";
    }
    return 0;
}

} // namespace

bool handles(const QString& command)
{
    return command == QLatin1String("backup") || command == QLatin1String("restore")
        || command == QLatin1String("backups");
}

// Expects a command that handles accepted; anything other than backup or restore, even an empty
// name, runs the listing.
int run(const QStringList& args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("backup"))
        return backup(rest);
    if (command == QLatin1String("restore"))
        return restore(rest);
    return list(rest);
}

} // namespace BackupCommands
