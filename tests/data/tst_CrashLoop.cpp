/*
 * Kills helper processes with SIGKILL after random delays, then checks what they leave on disk.
 * The first test runs the batch writer against one file many times. After each kill it counts how
 * often the check tool calls the file sound, how often integrity_check answers ok, and how often
 * every batch is whole and matches the counter row; all three must equal the number of kills. The
 * second test kills fleet creation and accepts only no file or a complete one. Environment
 * variables can raise the loop counts, and fixed seeds make the delays repeat from run to run.
 */
#include "data/DatabaseFile.h"
#include "tools/DemoFleet.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sqlite3.h>

namespace {

// Must match the batch size the writer uses, since the checks below count rows per batch.
constexpr int BatchSize = 25; // as batch_writer writes them

// Kills a process with SIGKILL, as a power cut or a frozen workstation's reset would.
void killHard(QProcess& process)
{
    ::kill(pid_t(process.processId()), SIGKILL);
    // Waits until the process is gone before the file is looked at.
    process.waitForFinished(30000);
}

int loopsFor(const char* variable, int inCi)
{
    // 0 when the variable is unset or not a number, so both cases fall back to the default.
    const int asked = qEnvironmentVariableIntValue(variable);
    return asked > 0 ? asked : inCi;
}

// Returns the first column of every row. If the file cannot be opened, it returns a single "cannot
// open", which no expected result matches. Opening for writing lets SQLite roll back a hot journal
// first.
QStringList rows(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot open")};
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

} // namespace

// Crashes at random moments, in CI a few, in the long run (MOTRINO_CRASH_LOOPS) many.
class tst_CrashLoop : public QObject {
    Q_OBJECT
private slots:
    // A writer killed at any moment leaves a file that the check calls sound
    // (after rolling back its journal), that passes the integrity check, and
    // in which every batch is whole or absent.
    void killedBatchWriterLeavesASoundFile()
    {
        const int loops = loopsFor("MOTRINO_CRASH_LOOPS", 20);
        QTemporaryDir dir;
        const QString path = dir.filePath("garvik.dbfx");
        DemoFleet::Options options;
        options.vehicles = 1;
        options.pictures = false;
        QString error;
        QVERIFY2(DemoFleet::createFile(path, options, &error), qPrintable(error));
        // The counter starts at 0; after each kill it must equal the number of batch labels.
        rows(path, "UPDATE Vozilo_Osnovno SET Servisni_Interval = 0 WHERE ID = 1"); // the batch counter
        // A fixed seed makes the kill delays the same in every run.
        QRandomGenerator random(20261212);
        int hotJournals = 0, sound = 0, intact = 0, whole = 0;
        for (int i = 0; i < loops; ++i) {
            QProcess writer;
            writer.start(BATCH_WRITER, {dir.path()});
            // Waits for the writer's first output, so the kill falls after it has begun.
            QVERIFY(writer.waitForReadyRead(30000));
            // Between 50 and 599 ms, since the upper bound is excluded.
            QThread::msleep(random.bounded(50, 600));
            QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
            killHard(writer);
            // Only counted for the report, to show how many kills landed during a write.
            if (QFileInfo(path + "-journal").size() > 0)
                ++hotJournals;

            QProcess check;
            check.start(MOTRINO_DB, {"check", path});
            QVERIFY(check.waitForFinished(60000));
            // The check tool exits with 0 only for a sound file.
            if (check.exitCode() == 0)
                ++sound;
            else
                qWarning("check after kill %d: %s", i + 1, check.readAllStandardError().constData());
            // A healthy file answers integrity_check with the single row "ok".
            if (rows(path, "PRAGMA integrity_check") == QStringList{"ok"})
                ++intact;
            // Lists batches whose row count is not 25, so an empty result means every batch is
            // whole.
            const QStringList counts =
                rows(path,
                     "SELECT count(*) FROM Vozilo_Osnovno WHERE Napomena LIKE 'batch %' GROUP BY Napomena"
                     " HAVING count(*) <> "
                         + QString::number(BatchSize));
            const int counter =
                rows(path, "SELECT Servisni_Interval FROM Vozilo_Osnovno WHERE ID = 1").value(0).toInt();
            const int batches =
                rows(path, "SELECT count(DISTINCT Napomena) FROM Vozilo_Osnovno WHERE Napomena LIKE 'batch %'")
                    .value(0)
                    .toInt();
            // A batch committed without its counter, or a counter ahead of its rows, makes these
            // differ.
            if (counts.isEmpty() && batches == counter)
                ++whole;
        }
        // The counter after the last kill must be above 0, which proves that the writer got
        // batches in.
        const int written = rows(path, "SELECT Servisni_Interval FROM Vozilo_Osnovno WHERE ID = 1").value(0).toInt();
        qInfo("crash loop: %d kills, %d left a hot journal, %d batches written; check sound %d/%d, integrity %d/%d, "
              "whole-or-absent %d/%d",
              loops, hotJournals, written, sound, loops, intact, loops, whole, loops);
        QCOMPARE(sound, loops);
        QCOMPARE(intact, loops);
        QCOMPARE(whole, loops);
        QVERIFY(written > 0);
    }

    // "motrino-db init" and "demo" killed part way leave no file, or a complete one.
    void interruptedCreationLeavesNoHalfFile()
    {
        const int loops = loopsFor("MOTRINO_CREATE_LOOPS", 10);
        QTemporaryDir dir;
        QRandomGenerator random(7);
        int absent = 0, complete = 0;
        for (int i = 0; i < loops; ++i) {
            const QString path = dir.filePath(QString("fleet%1.dbfx").arg(i));
            QProcess tool;
            // Odd loops run init and even loops run demo.
            tool.start(MOTRINO_DB, {i % 2 ? "init" : "demo", path});
            QVERIFY(tool.waitForStarted());
            // From 0 to 399 ms, so some kills land before the tool has written anything.
            QThread::msleep(random.bounded(0, 400));
            killHard(tool);
            if (!QFileInfo::exists(path)) {
                ++absent;
                continue;
            }
            // A file that exists must pass the full check, or the test fails here.
            QCOMPARE(DatabaseFile::check(path), QStringList());
            ++complete;
        }
        qInfo("interrupted creation: %d kills, %d left no file, %d a complete one", loops, absent, complete);
        QCOMPARE(absent + complete, loops);
    }
};

QTEST_GUILESS_MAIN(tst_CrashLoop)
#include "tst_CrashLoop.moc"
