/*
 * Runs DatabaseFile::inspect and check against fleet files damaged in known ways, and checks how
 * build and create make new files. All tests share one temporary folder and the member path. init
 * runs before every test function and every data row, and it removes the file and its journal so
 * each case starts from nothing. makeSound then writes a fresh four-vehicle fleet, and each data
 * row damages it in one way. Each row expects a verdict, one line in the details, the recovered
 * flag, and a file left byte for byte as it was, except where a rollback was due.
 */
#include "data/DatabaseFile.h"
#include "support/LockHolder.h"
#include "tools/DemoFleet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

namespace {

// Without CREATE, so the file must already exist; a failing statement shows SQLite's message.
void sql(const QString& path, const QString& statements)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &message);
    const QString text = QString::fromUtf8(message);
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// Rewrites the stored definition of a table, as another tool or an old version could have left it.
void redefine(const QString& path, const QString& table, const QString& from, const QString& to)
{
    // writable_schema lets the stored CREATE text be edited directly, so the table keeps its rows
    // while its declared definition reads differently; %1 is the table, %2 the fragment replaced
    // and %3 its replacement.
    sql(path,
        QStringLiteral("PRAGMA writable_schema = ON;"
                       "UPDATE sqlite_master SET sql = replace(sql, '%2', '%3') WHERE name = '%1';")
            .arg(table, from, to));
}

// A negative offset skips the write, and truncateTo cuts or extends the file when it is not
// negative; opening for ReadWrite creates a missing file, which is how the empty-file row gets
// one.
void writeBytes(const QString& path, qint64 offset, const QByteArray& bytes, qint64 truncateTo = -1)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (offset >= 0) {
        file.seek(offset);
        file.write(bytes);
    }
    if (truncateTo >= 0)
        file.resize(truncateTo);
}

} // namespace

class tst_DatabaseFile : public QObject {
    Q_OBJECT
private:
    // Shared by all tests; each test's files are cleared by init or removed by the test itself.
    QTemporaryDir dir;
    QString path;

    void makeSound()
    {
        DemoFleet::Options options;
        options.vehicles = 4;
        options.pictures = false;
        QString error;
        QVERIFY2(DemoFleet::createFile(path, options, &error), qPrintable(error));
    }

private slots:
    void init()
    {
        // Reset on every run, since the read-only share test points path into another folder.
        path = dir.filePath(QStringLiteral("garvik.dbfx"));
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
    }

    // The check tells each kind of bad file by name, and what it found.
    void checkNamesWhatItFinds_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<DatabaseFile::Verdict>("verdict");
        // An empty string means the details must be empty.
        QTest::addColumn<QString>("found"); // a line the details hold
        using V = DatabaseFile::Verdict;
        // clang-format off
        QTest::newRow("sound") << "" << V::Sound << "";
        QTest::newRow("missing") << "remove" << V::Missing << "No such file";
        QTest::newRow("empty file") << "empty" << V::NotOurs << "The file is not a database.";
        QTest::newRow("text file") << "text" << V::NotOurs << "The file is not a database.";
        QTest::newRow("another database") << "foreign" << V::NotOurs << "The file is a database, but not a fleet database.";
        QTest::newRow("cut off in its pages") << "truncate" << V::Damaged << "it was cut off.";
        QTest::newRow("cut off in its header") << "truncate header" << V::Damaged << "shorter than its own header: it was cut off.";
        QTest::newRow("overwritten page") << "scribble" << V::Damaged << "database disk image is malformed";
        QTest::newRow("interrupted write") << "hot journal" << V::Sound << "An interrupted write was rolled back.";
        QTest::newRow("locked by another process") << "exclusive" << V::Locked << "held a lock";
        QTest::newRow("missing field") << "drop column" << V::NotOurs << "The table Gume has no field Tip_Gume.";
        QTest::newRow("wider field") << "width" << V::NotOurs
                                     << "The field Tip_Gume of the table Gume is defined as \"\"Tip_Gume\" TEXT CHECK (\"Tip_Gume\" IS NULL OR length(\"Tip_Gume\") <= 200)\"";
        QTest::newRow("no cascade") << "cascade" << V::NotOurs << "The field IDVozilo of the table Kilometri is defined as";
        QTest::newRow("no autoincrement") << "autoincrement" << V::NotOurs << "The field ID of the table Popravci is defined as";
        QTest::newRow("index dropped") << "index" << V::NotOurs << "The index ix_Leasing_IDVozilo is missing.";
        QTest::newRow("row of a missing vehicle") << "orphan" << V::Problems << "1 rows refer to vehicles that do not exist.";
        // clang-format on
    }
    void checkNamesWhatItFinds()
    {
        QFETCH(QString, damage);
        QFETCH(DatabaseFile::Verdict, verdict);
        QFETCH(QString, found);
        makeSound();
        // Kept alive until after inspect, so the exclusive lock is held during the check.
        std::unique_ptr<LockHolder> holder;
        if (damage == "remove") {
            QFile::remove(path);
        } else if (damage == "empty" || damage == "text") {
            QFile::remove(path);
            writeBytes(path, 0, damage == "text" ? QByteArray("Registracija;Marka\nZG-1;Opel\n") : QByteArray());
        } else if (damage == "foreign") {
            // Changes only the application id in the header; the schema and rows are still those
            // of a fleet.
            sql(path, "PRAGMA application_id = 0");
        } else if (damage == "truncate") {
            writeBytes(path, -1, {}, QFileInfo(path).size() / 2);
        } else if (damage == "truncate header") {
            // 40 bytes is less than SQLite's 100-byte file header.
            writeBytes(path, -1, {}, 40);
        } else if (damage == "scribble") {
            // Every page but the first (the schema) overwritten in part.
            for (qint64 page = 1; page * 4096 < QFileInfo(path).size(); ++page)
                writeBytes(path, page * 4096 + 8, QByteArray(64, '\xA5'));
        } else if (damage == "hot journal") {
            // The holder starts a write and crash leaves it undone, so a non-empty journal remains
            // beside the file.
            LockHolder crashed(path, "hot");
            QVERIFY2(crashed.isHeld(), qPrintable(crashed.errors()));
            crashed.crash();
            QVERIFY(QFileInfo(path + "-journal").size() > 0);
        } else if (damage == "exclusive") {
            holder = std::make_unique<LockHolder>(path, "exclusive");
            QVERIFY(holder->isHeld());
        } else if (damage == "drop column") {
            sql(path, "ALTER TABLE Gume DROP COLUMN Tip_Gume");
        } else if (damage == "width") {
            // Only the declared width of the field changes; the rows stay as they are.
            redefine(path, "Gume", "length(\"Tip_Gume\") <= 20", "length(\"Tip_Gume\") <= 200");
        } else if (damage == "cascade") {
            redefine(path, "Kilometri", " ON DELETE CASCADE", "");
        } else if (damage == "autoincrement") {
            redefine(path, "Popravci", " AUTOINCREMENT", "");
        } else if (damage == "index") {
            sql(path, "DROP INDEX ix_Leasing_IDVozilo");
        } else if (damage == "orphan") {
            sql(path, "INSERT INTO Gume (IDVozilo) VALUES (99999)"); // foreign keys are off in a plain connection
        }
        // The exact bytes before the check, compared afterwards.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        // The verdict, the detail lines and the recovered flag come back together in one result.
        const DatabaseFile::CheckResult result = DatabaseFile::inspect(path, 200);
        const QString details = result.details.join(u'\n');
        QCOMPARE(result.verdict, verdict);
        QVERIFY2(found.isEmpty() ? result.details.isEmpty() : details.contains(found), qPrintable(details));
        // recovered is set only when a journal was rolled back.
        QCOMPARE(result.recovered, damage == "hot journal");
        // check returns no lines exactly when the verdict is Sound; the orphan row gives Problems,
        // so its check is not empty.
        QCOMPARE(DatabaseFile::check(path).isEmpty(), verdict == DatabaseFile::Verdict::Sound);
        if (damage != "hot journal") { // only the rollback of an interrupted write may change the file
            QFile f(path);
            QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
        }
        // The check never creates a missing file.
        QCOMPARE(QFile::exists(path), damage != "remove");
    }

    // Where the check cannot write, an interrupted write is named as such,
    // with what to do, and the journal is left for the recovery.
    void interruptedWriteOnAReadOnlyShareNeedsRecovery()
    {
        const QString folder = dir.filePath("share");
        QVERIFY(QDir().mkpath(folder));
        // Root ignores permission bits, so as root a tmpfs is mounted and remounted read-only;
        // other users remove write permission from the folder instead.
        const bool root = geteuid() == 0;
        if (root && QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=8m", "tmpfs", folder}) != 0)
            QSKIP("cannot mount a file system to make read-only here");
        // The destructor makes the folder writable again on every way out of the test, so the
        // temporary folder can be removed.
        struct Restore {
            QString folder;
            bool root;
            ~Restore()
            {
                if (root)
                    QProcess::execute("umount", {folder});
                else
                    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        } restore{folder, root};
        // path now points into the share; init sets it back for the next test.
        path = folder + "/garvik.dbfx";
        makeSound();
        {
            LockHolder crashed(path, "hot");
            QVERIFY(crashed.isHeld());
            crashed.crash();
        }
        // Saved to show that the check leaves the journal exactly as it was.
        const QByteArray journal = [&] {
            QFile f(path + "-journal");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!journal.isEmpty());
        if (root)
            QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", folder}), 0);
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

        DatabaseFile::CheckResult result = DatabaseFile::inspect(path, 200);
        // The file cannot be written, so the journal cannot be rolled back, and the verdict says
        // recovery is needed instead of Sound.
        QCOMPARE(result.verdict, DatabaseFile::Verdict::NeedsRecovery);
        QVERIFY(result.details.join(u' ').contains("Keep the journal next to the file"));
        QFile kept(path + "-journal");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), journal);
        kept.close();

        if (root)
            QCOMPARE(QProcess::execute("mount", {"-o", "remount,rw", folder}), 0);
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Once the folder is writable again, the same check rolls the journal back and calls the
        // file sound.
        result = DatabaseFile::inspect(path, 200);
        QCOMPARE(result.verdict, DatabaseFile::Verdict::Sound);
        QVERIFY(result.recovered);
        QCOMPARE(DatabaseFile::check(path), QStringList());
    }

    // A new file appears whole or not at all, and never replaces anything,
    // not even a link planted under its name.
    void newFileAppearsWholeOrNotAtAll()
    {
        QString error;
        // The builder throws half way: build must return false with the exception's text and leave
        // no file in the folder, not even a hidden one.
        QVERIFY(!DatabaseFile::build(
            path, [](const QString&) { throw std::runtime_error("stopped half way"); }, &error));
        QCOMPARE(error, QString("stopped half way"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

        const QString target = dir.filePath("someone-elses.txt");
        writeBytes(target, 0, "keep me");
        // A link planted under the new file's name, pointing to someone else's file.
        QVERIFY(QFile::link(target, path));
        QVERIFY(!DatabaseFile::create(path, &error));
        QCOMPARE(error, "File already exists: " + path);
        // The link still points where it did, and the target still holds its content.
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
        // The link and its target, and nothing else.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
        // Removed because later tests share this folder.
        QFile::remove(path);
        QFile::remove(target);
    }
};

QTEST_GUILESS_MAIN(tst_DatabaseFile)
#include "tst_DatabaseFile.moc"
