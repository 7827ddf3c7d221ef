// A backup of the benchmark fleet through SQLite's backup interface, checked,
// against a plain copy of the same file, measured side by side in one run.
// With --keep FILE the fleet is also left at FILE, for timing the commands
// `motrino-db backup FILE` and `cp FILE` from outside.

#include "BenchFleet.h"
#include "data/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    QString keep;
    if (const int at = args.indexOf(QStringLiteral("--keep")); at >= 0 && at + 1 < args.size()) {
        keep = args.at(at + 1);
        args.remove(at, 2);
    }
    const int vehicles = args.value(0, QStringLiteral("2000")).toInt();
    const int rows = args.value(1, QStringLiteral("50")).toInt();
    out << "Building a fleet of " << vehicles << " vehicles with " << rows
        << " rows per vehicle in each detail table...\n";
    out.flush();
    BenchFleet fleet(vehicles, rows);
    if (!keep.isEmpty() && !QFile::copy(fleet.path(), keep)) {
        QTextStream(stderr) << "cannot write " << keep << "\n";
        return 1;
    }

    QTemporaryDir target;
    int n = 0;
    const QDateTime now = QDateTime::currentDateTime();
    bool ok = true;
    const double backup =
        bestOfMs(3, [&] { ok = ok && DatabaseBackup::make(fleet.path(), target.path(), now.addSecs(n++)).ok(); });
    const double copy = bestOfMs(3, [&] {
        const QString to = target.filePath(QStringLiteral("copy-%1.dbfx").arg(n++));
        ok = ok && QFile::copy(fleet.path(), to);
    });
    if (!ok) {
        QTextStream(stderr) << "a backup or a copy failed\n";
        return 1;
    }
    out << QString::asprintf("file size:                       %9.1f MB\n", QFileInfo(fleet.path()).size() / 1e6);
    out << QString::asprintf("backup (copy, check, rename):    %9.1f ms\n", backup);
    out << QString::asprintf("plain file copy:                 %9.1f ms\n", copy);
    out << QString::asprintf("ratio backup / copy:             %9.2f\n", backup / copy);
    return 0;
}
