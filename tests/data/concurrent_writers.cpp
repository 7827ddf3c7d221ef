// Several workstations, each a real process, write the same few rows of one
// file at once through the program's own load and write routines. Each write
// loads the vehicle table, adds one to a counter field and writes it back; the
// process logs what became of it. From the logs and the file this checks that
// no successful write was lost (the counters' steps form one unbroken chain
// per row) and that every refusal was a genuine conflict (another process
// did move that row on from the value this one had loaded).
//
//   concurrent_writers [--processes N] [--writes M] [--rows K] [--runs R] [--think MS]
//
// MS is the most a workstation waits between loading a row and saving it.
// Prints successes, conflicts, busy refusals, other errors and lost updates
// for each run; exits 0 only when nothing was lost and every conflict was genuine.
// With MOTRINO_TEST_ENGINE=postgres the workstations share a server database
// instead of a file (TestDatabase).

#include "data/DatabaseFile.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "ports/AbortAction.h"
#include "ports/Messages.h"
#include "support/TestDatabase.h"
#include "support/TestPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <QThread>

namespace {

const QString Counter = QStringLiteral("Servisni_Interval");

// One workstation: M writes on random rows; one log line per write:
// "<S|C|B|E> <row> <loaded value> <process>".
int runWorkstation(const QString& database, int index, int writes, int rows, int thinkMs)
{
    TestPorts ports;
    TDM1 dm(ports.ports());
    if (DatabaseFile::isServer(database))
        dm.Konekcija.setLocation(database);
    else
        QDir::setCurrent(database);
    dm.SignedInUser = QStringLiteral("ws%1").arg(index);
    QRandomGenerator random(quint32(index) * 7919u + 17u);
    QTextStream out(stdout);
    for (int i = 0; i < writes; ++i) {
        const int row = 1 + int(random.bounded(rows));
        ports.messages.shown.clear();
        try {
            dm.open(dm.TVozilo_Osnovno);
        } catch (const AbortAction&) {
            out << "B " << row << " -1 " << index << "\n";
            continue;
        }
        if (!dm.TVozilo_Osnovno.locate(QStringLiteral("ID"), row))
            return 3;
        const int loaded = dm.TVozilo_Osnovno.integer(Counter);
        // A user takes a moment between loading and saving; others write meanwhile.
        QThread::msleep(random.bounded(thinkMs + 1));
        dm.TVozilo_Osnovno.edit();
        dm.TVozilo_Osnovno.setInteger(Counter, loaded + 1);
        dm.TVozilo_Osnovno.post();
        const int result = dm.apply(dm.TVozilo_Osnovno);
        char kind = 'E';
        if (result == ApplyOk)
            kind = 'S';
        else if (result == ApplyRowChanged || result == ApplyRowGone)
            kind = 'C';
        else if (!ports.messages.shown.isEmpty() && ports.messages.shown.last().kind == ShownMessage::Kind::Question)
            kind = 'B';
        out << kind << ' ' << row << ' ' << loaded << ' ' << index;
        if (kind == 'E')
            out << ' ' << ports.messages.texts().join(u' ').replace(u'\n', u' ');
        out << "\n";
        // A refused write is discarded: the next one loads afresh.
        dm.TVozilo_Osnovno.cancelAllHeldEdits();
    }
    return 0;
}

struct Figures {
    int successes = 0, conflicts = 0, genuine = 0, busy = 0, errors = 0, lost = 0;
};

bool runOnce(const QString& program, int processes, int writes, int rows, int thinkMs, Figures* figures)
{
    const TestDatabase db;
    {
        QString sql = QStringLiteral("INSERT INTO Administracija (KorisnikX, Lozinka) VALUES ('ws', '');");
        for (int r = 1; r <= rows; ++r)
            sql += QStringLiteral("INSERT INTO Vozilo_Osnovno (ID, Registracija, %1) VALUES (%2, 'ZG-%2', 0);")
                       .arg(Counter)
                       .arg(r);
        db.exec(sql);
    }

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int p = 0; p < processes; ++p) {
        auto process = std::make_unique<QProcess>();
        process->start(program,
                       {QStringLiteral("--workstation"), TestDatabase::onServer() ? db.location() : db.dir(),
                        QString::number(p), QString::number(writes), QString::number(rows), QString::number(thinkMs)});
        workers.push_back(std::move(process));
    }
    // row -> loaded values from which a write succeeded, with the process that wrote it
    QHash<int, QHash<int, QList<int>>> succeededFrom;
    QList<std::pair<int, int>> conflicts; // (row, loaded)
    QHash<int, QList<int>> conflictProcess;
    bool allFinished = true;
    for (auto& process : workers) {
        allFinished = process->waitForFinished(-1) && process->exitStatus() == QProcess::NormalExit
            && process->exitCode() == 0 && allFinished;
        const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList f = line.split(u' ');
            const int row = f.value(1).toInt(), loaded = f.value(2).toInt(), who = f.value(3).toInt();
            switch (line.at(0).toLatin1()) {
            case 'S':
                ++figures->successes;
                succeededFrom[row][loaded] << who;
                break;
            case 'C':
                ++figures->conflicts;
                conflicts.append({row, loaded});
                conflictProcess[row * 1000003 + loaded] << who;
                break;
            case 'B':
                ++figures->busy;
                break;
            default:
                ++figures->errors;
                QTextStream(stderr) << "error: " << line << "\n";
            }
        }
        const QByteArray errors = process->readAllStandardError();
        if (!errors.isEmpty())
            QTextStream(stderr) << errors;
    }

    // Each row's counter went up by one for each successful write, and each
    // success started from a different value: none was overwritten.
    for (int r = 1; r <= rows; ++r) {
        const QString stored =
            db.scalar(QStringLiteral("SELECT %1 FROM Vozilo_Osnovno WHERE ID = %2").arg(Counter).arg(r));
        const int final = stored.isEmpty() ? -1 : stored.toInt();
        int successes = 0;
        QSet<int> from;
        for (auto it = succeededFrom.value(r).constBegin(); it != succeededFrom.value(r).constEnd(); ++it) {
            successes += int(it->size());
            from.insert(it.key());
        }
        int unbroken = 0;
        while (from.contains(unbroken))
            ++unbroken;
        // Two successes from one loaded value: the second overwrote the first.
        figures->lost += successes - int(from.size());
        // A success that left no step in the file, or a step without a success.
        if (unbroken != int(from.size()) || unbroken != final)
            figures->lost += std::max(1, std::abs(final - int(from.size())));
    }
    // A conflict is genuine when another process succeeded from the value this one loaded.
    for (const auto& [row, loaded] : conflicts) {
        const QList<int> winners = succeededFrom.value(row).value(loaded);
        const QList<int> losers = conflictProcess.value(row * 1000003 + loaded);
        bool another = false;
        for (int w : winners)
            another = another || !losers.contains(w);
        if (another)
            ++figures->genuine;
    }
    return allFinished;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--workstation"))
        return runWorkstation(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toInt(),
                              args.value(6).toInt());

    int processes = 4, writes = 100, rows = 3, runs = 1, thinkMs = 5;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const int value = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--processes"))
            processes = value;
        else if (args.at(i) == QLatin1String("--writes"))
            writes = value;
        else if (args.at(i) == QLatin1String("--rows"))
            rows = value;
        else if (args.at(i) == QLatin1String("--runs"))
            runs = value;
        else if (args.at(i) == QLatin1String("--think"))
            thinkMs = value;
    }
    if (processes < 1 || writes < 1 || rows < 1 || runs < 1 || thinkMs < 0) {
        QTextStream(stderr)
            << "usage: concurrent_writers [--processes N] [--writes M] [--rows K] [--runs R] [--think MS]\n";
        return 2;
    }
    QTextStream out(stdout);
    bool sound = true;
    Figures total;
    for (int run = 1; run <= runs; ++run) {
        Figures f;
        const bool finished = runOnce(app.applicationFilePath(), processes, writes, rows, thinkMs, &f);
        out << QStringLiteral("run %1: %2 processes x %3 writes on %4 rows: successes %5, conflicts %6 (genuine %7), "
                              "busy refusals %8, other errors %9, lost updates %10\n")
                   .arg(run)
                   .arg(processes)
                   .arg(writes)
                   .arg(rows)
                   .arg(f.successes)
                   .arg(f.conflicts)
                   .arg(f.genuine)
                   .arg(f.busy)
                   .arg(f.errors)
                   .arg(f.lost);
        out.flush();
        sound = sound && finished && f.lost == 0 && f.genuine == f.conflicts && f.errors == 0 && f.successes > 0
            && f.successes + f.conflicts + f.busy == processes * writes;
        total.successes += f.successes;
        total.conflicts += f.conflicts;
        total.genuine += f.genuine;
        total.busy += f.busy;
        total.errors += f.errors;
        total.lost += f.lost;
    }
    if (runs > 1)
        out << QStringLiteral(
                   "all %1 runs: successes %2, conflicts %3 (genuine %4), busy refusals %5, other errors %6, lost updates %7\n")
                   .arg(runs)
                   .arg(total.successes)
                   .arg(total.conflicts)
                   .arg(total.genuine)
                   .arg(total.busy)
                   .arg(total.errors)
                   .arg(total.lost);
    out << (sound ? "sound\n" : "NOT SOUND\n");
    return sound ? 0 : 1;
}
