// motrino-db: create, fill and check fleet database files.

#include "tools/BackupCommands.h"
#include "tools/CostsCommand.h"
#include "tools/DatabaseCopy.h"
#include "tools/FileCommands.h"
#include "tools/import/LegacyImport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <unistd.h>

namespace {

// Usage text, printed to standard output for a help request and appended to the message on
// standard error after every usage error, so the user always sees the commands alongside the
// reason.
const char* Usage = "Usage: motrino-db COMMAND [FILE]\n"
                    "\n"
                    "Creates and checks Motrino fleet databases. FILE defaults to garvik.dbfx\n"
                    "in the working directory; wherever a FILE is taken, a PostgreSQL URL\n"
                    "(postgresql://user@host:port/dbname?...) names a server database instead.\n"
                    "\n"
                    "Commands:\n"
                    "  init [FILE]    create a new, empty database with the account \"Administrator\"\n"
                    "                 (every right, empty password)\n"
                    "  demo [FILE]    the same plus a demo fleet of 30 vehicles and the accounts\n"
                    "                 \"Ana\" (password ana2026) and \"Marko\" (password marko2026)\n"
                    "  check [FILE]   check the schema and integrity; exit 0 only for a sound file\n"
                    "  backup [FILE] [--to FOLDER]\n"
                    "                 copy the database, even while it is in use, into FOLDER (default:\n"
                    "                 backups/ beside FILE) as garvik-YYYYMMDD-HHMMSS.dbfx; prints that file\n"
                    "  restore BACKUP [FILE]\n"
                    "                 put a checked backup in place of FILE; the current file is kept\n"
                    "                 beside it as garvik-before-restore-YYYYMMDD-HHMMSS.dbfx\n"
                    "  backups [FILE] list the backups in backups/ beside FILE: date, size, vehicles\n"
                    "  import LEGACY [FILE]  a new database with the records of an office's Jet 4 file\n"
                    "  costs [FILE] [--from yyyy-MM-dd] [--to yyyy-MM-dd]\n"
                    "                 the costs of every vehicle as CSV on standard output\n"
                    "  copy SOURCE TARGET\n"
                    "                 copy a whole database, keys kept, into a new file or an\n"
                    "                 empty server database; all or nothing\n"
                    "  --help         show this text\n"
                    "\n"
                    "init and demo never overwrite an existing file, nor fill a server database\n"
                    "that already holds the fleet's tables.\n";

// Reports an error on standard error with the tool's name in front and returns the exit code. The
// default 1 is not used in this file: every call passes 2, which marks a usage error.
int fail(const QString& text, int code = 1)
{
    QTextStream(stderr) << "motrino-db: " << text << "\n";
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures of the demo fleet are drawn with the GUI module, without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // A console tool has no session runtime folder of its own; a private one keeps the toolkit quiet.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A per-user folder name, for example "/tmp/motrino-db-1000" for uid 1000, so that
        // different users of one machine never share it.
        const QByteArray runtime = QDir::tempPath().toLocal8Bit() + "/motrino-db-" + QByteArray::number(getuid());
        // Owner-only rights, as the toolkit expects of a runtime folder. The variable is set only
        // if both creating the folder and restricting it succeed; otherwise it stays empty.
        if (QDir().mkpath(QString::fromLocal8Bit(runtime))
            && QFile::setPermissions(QString::fromLocal8Bit(runtime),
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    // Created only after the environment is prepared, because the platform plugin and runtime
    // folder are read when the application object is constructed.
    QGuiApplication app(argc, argv);
    // Drops the program name, so args.first() is the command and the rest are its operands.
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);

    if (args.isEmpty())
        return fail(QStringLiteral("no command given.\n\n") + QString::fromLatin1(Usage), 2);
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out << Usage;
        return 0;
    }
    // Backup commands get the full list, command name included, unlike import and costs, which get
    // only the operands.
    if (BackupCommands::handles(command))
        return BackupCommands::run(args);
    if (command == QLatin1String("import")) {
        QTextStream err(stderr);
        return LegacyImport::command(args.mid(1), out, err);
    }
    if (command == QLatin1String("costs"))
        return costsCommand(args.mid(1));
    if (command == QLatin1String("copy")) {
        // Exactly SOURCE and TARGET; neither has a default, unlike the FILE of other commands.
        if (args.size() != 3)
            return fail(QStringLiteral("copy needs a SOURCE and a TARGET.\n\n") + QString::fromLatin1(Usage), 2);
        QTextStream err(stderr);
        // The last argument tells the copy whether standard error is a terminal.
        return DatabaseCopy::run(args.at(1), args.at(2), out, err, isatty(STDERR_FILENO));
    }
    // Only check may take more than one operand. This test also comes before the unknown-command
    // message, so an unknown command given with two or more operands is reported as too many
    // arguments.
    if (args.size() > 2 && command != QLatin1String("check"))
        return fail(QStringLiteral("too many arguments.\n\n") + QString::fromLatin1(Usage), 2);
    const QString file = args.size() == 2 ? args.at(1) : QStringLiteral("garvik.dbfx");

    // init and demo share one creator, which receives the command name to tell them apart.
    if (command == QLatin1String("init") || command == QLatin1String("demo"))
        return FileCommands::create(command, args.mid(1));
    if (command == QLatin1String("check"))
        return FileCommands::check(args.mid(1));
    // Every name not matched above ends here with exit code 2.
    return fail(QStringLiteral("unknown command \"%1\".\n\n").arg(command) + QString::fromLatin1(Usage), 2);
}
