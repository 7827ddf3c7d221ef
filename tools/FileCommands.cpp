/*
 * Carries out the create and check commands of the command-line tool and returns exit codes: 0 on
 * success, 1 on failure, 2 for bad arguments. create maps the command name to DemoFleet::Options
 * and calls DemoFleet::createFile. check sends a server location to DatabaseFile::check and a file
 * to DatabaseFile::inspect, with a wait limit, and prints the verdict to stdout only when all is
 * well.
 */
#include "tools/FileCommands.h"

#include "data/DatabaseFile.h"
#include "tools/DemoFleet.h"

#include <QTextStream>

namespace {

// Used by both commands when no file argument is given.
const QString DefaultFile = QStringLiteral("garvik.dbfx");

// Exit code 2 keeps argument errors apart from exit code 1, which means a failed create or an
// unsound database.
int usageError(const QString& text)
{
    QTextStream(stderr) << "motrino-db: " << text << "\n";
    return 2;
}

} // namespace

namespace FileCommands {

// "init" gives no vehicles and no demo users, so only the first account. Any other command keeps
// the full demo defaults.
int create(const QString& command, const QStringList& args)
{
    if (args.size() > 1)
        return usageError(QStringLiteral("too many arguments."));
    const QString file = args.value(0, DefaultFile);
    DemoFleet::Options options;
    if (command == QLatin1String("init")) {
        options.vehicles = 0;
        options.demoUsers = false;
    }
    QString error;
    if (!DemoFleet::createFile(file, options, &error)) {
        QTextStream(stderr) << "motrino-db: " << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "Created " << DatabaseFile::shownName(file)
                        << (command == QLatin1String("demo") ? " with the demo fleet." : ".") << "\n";
    return 0;
}

int check(const QStringList& args)
{
    QStringList rest = args;
    // The default wait is 10 seconds; "--wait 3" gives inspect 3000 ms.
    int waitSeconds = 10;
    // --wait is recognised only as the first argument; it and its number are dropped before the
    // file argument is read.
    if (rest.value(0) == QLatin1String("--wait")) {
        bool ok = false;
        waitSeconds = rest.value(1).toInt(&ok);
        if (!ok || waitSeconds < 0)
            return usageError(QStringLiteral("--wait needs a number of seconds."));
        rest = rest.mid(2);
    }
    if (rest.size() > 1)
        return usageError(QStringLiteral("too many arguments."));
    const QString file = rest.value(0, DefaultFile);
    // A server location gets a list of problems instead of a verdict; an empty list counts as
    // sound.
    if (DatabaseFile::isServer(file)) {
        const QStringList problems = DatabaseFile::check(file);
        QTextStream out(problems.isEmpty() ? stdout : stderr);
        out << DatabaseFile::shownName(file) << ": "
            << (problems.isEmpty() ? QStringLiteral("sound") : problems.join(QStringLiteral("\n  "))) << "\n";
        return problems.isEmpty() ? 0 : 1;
    }
    // A file is inspected with the wait given in milliseconds. Any verdict but Sound goes to
    // stderr and gives exit code 1.
    const DatabaseFile::CheckResult result = DatabaseFile::inspect(file, waitSeconds * 1000);
    // The verdict on the first line, what was found under it.
    QTextStream out(result.verdict == DatabaseFile::Verdict::Sound ? stdout : stderr);
    out << file << ": " << DatabaseFile::verdictText(result.verdict) << "\n";
    for (const QString& line : result.details)
        out << "  " << line << "\n";
    return result.verdict == DatabaseFile::Verdict::Sound ? 0 : 1;
}

} // namespace FileCommands
