/*
 * Qt Test cases for the basic vehicle info actions and the TFInfo window, each run against a fresh
 * data module holding one vehicle. init builds the module and adds a trigger that writes a row to
 * the table written on every UPDATE of Vozilo_Osnovno, so a test can count real writes; cleanup
 * destroys the module again. Tests either call BasicInfoActions::saveVehicle and loadPicture
 * directly or drive TFInfo through its buttons and keys. They then check the database through
 * m_db, the dataset state through m_dm and the messages captured by m_ports, marking each expected
 * message examined.
 */
#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "support/DataModuleFixture.h"
#include "support/VehicleFixture.h"
#include "vehicle/BasicInfoActions.h"
#include "vehicle/TFInfo.h"

#include <QBuffer>
#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace VehicleFixture;

namespace {

// Encodes a 4×3 image of one colour in the given format into memory, so images of different
// colours or formats give byte arrays a test can tell apart exactly.
QByteArray picture(QRgb colour, const char* format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Returns the full path of the written file; a failed open or a short write stops the whole run
// through qFatal, so no test goes on with a missing or partial file.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file");
    return path;
}

} // namespace

// m_db, m_dm and m_ports come from the DataModuleFixture base; createDataModule and
// destroyDataModule bracket each test.
class tst_BasicInfo : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init()
    {
        createDataModule();
        // m_id keeps the new vehicle's ID for the WHERE clause of later checks.
        m_id = addVehicle(*m_db, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("ZG-1"));
        // Every write of a vehicle row leaves a mark, so tests can count writes.
        m_db->exec(QStringLiteral("CREATE TABLE written (n INTEGER);"
                                  "CREATE TRIGGER vehicle_written AFTER UPDATE ON Vozilo_Osnovno "
                                  "BEGIN INSERT INTO written VALUES (1); END;"));
        // The signed-in user is what a save stamps into Korisnik, as the saved branch of
        // okChecksThePlates expects.
        m_dm->SignedInUser = QStringLiteral("ana");
        // StartDirectory is the directory a save returns the process to, whatever the working
        // directory was before.
        m_dm->StartDirectory = m_db->dir();
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    // A null plate is refused, but three blanks count as text and are stored as typed, untrimmed.
    void okChecksThePlates_data()
    {
        QTest::addColumn<QString>("plates");
        QTest::addColumn<bool>("saved");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
        QTest::newRow("text") << QStringLiteral("RI-77") << true;
    }
    void okChecksThePlates()
    {
        QFETCH(QString, plates);
        QFETCH(bool, saved);
        Dataset& v = m_dm->TVozilo_Osnovno;
        // OK may come after a picture dialog moved the working directory.
        QTemporaryDir elsewhere;
        // Moves the process away from the database directory, so the saved case can show that
        // saving returns to StartDirectory.
        QDir::setCurrent(elsewhere.path());
        v.edit();
        // An empty QString becomes a null QVariant, so the "empty" row tests a null field and not
        // an empty string.
        v.setValue(QStringLiteral("Registracija"), plates.isEmpty() ? QVariant() : QVariant(plates));
        QCOMPARE(BasicInfoActions::saveVehicle(*m_dm), saved);
        const QString stored =
            m_db->scalar(QStringLiteral("SELECT Registracija FROM Vozilo_Osnovno WHERE ID=%1").arg(m_id));
        if (saved) {
            QVERIFY(m_ports->messages.shown.isEmpty());
            QCOMPARE(stored, plates);
            QCOMPARE(m_db->scalar(QStringLiteral("SELECT Korisnik FROM Vozilo_Osnovno")), QStringLiteral("ana"));
            QCOMPARE(QDir::currentPath(), QDir(m_db->dir()).canonicalPath());
        } else {
            QCOMPARE(m_ports->messages.texts(), QStringList{QStringLiteral("\"License plates\" must not be empty!")});
            QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Basic vehicle info"));
            m_ports->messages.markExamined();
            QCOMPARE(v.state(), Dataset::State::Edit);
            QCOMPARE(stored, QStringLiteral("ZG-1"));
        }
    }

    void okWithNothingChangedWritesNothing()
    {
        // No edit is pending, yet saveVehicle still returns true; the empty written table shows
        // that no UPDATE ran.
        QVERIFY(BasicInfoActions::saveVehicle(*m_dm));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM written")), QStringLiteral("0"));
    }

    // Two loads into one slot, then OK: one write holding the second file's bytes, exactly.
    void secondPictureReplacesTheFirstInOneWrite()
    {
        // Different colours and formats make the two byte arrays differ, so the final hex
        // comparison can only match the green PNG.
        const QByteArray red = picture(qRgb(255, 0, 0), "BMP");
        const QByteArray green = picture(qRgb(0, 255, 0), "PNG");
        QVERIFY(BasicInfoActions::loadPicture(*m_dm, 1, writeFile(m_db->dir(), QStringLiteral("red.bmp"), red)));
        QVERIFY(BasicInfoActions::loadPicture(*m_dm, 1, writeFile(m_db->dir(), QStringLiteral("green.png"), green)));
        QCOMPARE(m_ports->messages.texts(),
                 QStringList({QStringLiteral("Picture saved!"), QStringLiteral("Picture saved!")}));
        // The message title names the slot, here slot 1.
        QCOMPARE(m_ports->messages.shown.last().title, QStringLiteral("Picture 1"));
        QVERIFY(BasicInfoActions::saveVehicle(*m_dm));
        // Two loads but one UPDATE: loadPicture only stages the bytes in the edited record, and
        // only saveVehicle writes them.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM written")), QStringLiteral("1"));
        // SQLite's hex() gives uppercase digits, hence toUpper on the expected side.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT hex(Slika1) FROM Vozilo_Osnovno")),
                 QString::fromLatin1(green.toHex().toUpper()));
    }

    // The content of the "missing" row is never written, since that file must not exist.
    void badPictureFileChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("textStart");
        // clang-format off
        QTest::newRow("missing") << QStringLiteral("missing.bmp") << QByteArray() << QStringLiteral("Cannot open file");
        QTest::newRow("not a picture") << QStringLiteral("notes.bmp") << QByteArray("BM but only text") << QStringLiteral("The file");
        QTest::newRow("empty file") << QStringLiteral("empty.bmp") << QByteArray("") << QStringLiteral("The file");
        // clang-format on
    }
    void badPictureFileChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, textStart);
        QString path = QDir(m_db->dir()).filePath(name);
        if (name != QLatin1String("missing.bmp"))
            path = writeFile(m_db->dir(), name, content);
        // A bad file is reported by throwing std::runtime_error, whose text starts with textStart
        // and names the file.
        try {
            BasicInfoActions::loadPicture(*m_dm, 2, path);
            QFAIL("no error for a bad picture file");
        } catch (const std::runtime_error& e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.startsWith(textStart), qPrintable(text));
            QVERIFY(text.contains(name));
        }
        // A failed load shows no message and does not put the record into Edit.
        QVERIFY(m_ports->messages.shown.isEmpty());
        QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Browse);
        // A cancelled dialog gives no file: nothing happens either.
        QVERIFY(!BasicInfoActions::loadPicture(*m_dm, 2, QString()));
        QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Browse);
        QVERIFY(m_ports->messages.shown.isEmpty());
    }

    // The window: typing edits, pictures come through the file seam, and every way out but OK drops changes.
    void windowClosedWithoutOkWritesNothing()
    {
        // Gives Slika2 a known picture, then empties written so that this setup UPDATE is not
        // counted; reopening the dataset makes it read the new bytes.
        const QByteArray old = picture(qRgb(0, 0, 255), "BMP");
        m_db->exec(QStringLiteral("UPDATE Vozilo_Osnovno SET Slika2 = x'%1'").arg(QString::fromLatin1(old.toHex())));
        m_db->exec(QStringLiteral("DELETE FROM written"));
        m_dm->open(m_dm->TVozilo_Osnovno);
        TFInfo info(*m_dm);
        const QString file = writeFile(m_db->dir(), QStringLiteral("new.bmp"), picture(qRgb(255, 255, 0), "BMP"));
        // Stands in for the file dialog: slot 2 gets the yellow file, any other slot gets an empty
        // path as if cancelled.
        info.choosePictureFile = [&](int slot) { return slot == 2 ? file : QString(); };
        info.show();
        QTest::keyClicks(info.edit(QStringLiteral("Boja_Vozila")), QStringLiteral("red"));
        QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Edit);
        // Button5 loads into slot 2, as the checks on picture(2) show.
        info.ui.Button5->click();
        QVERIFY(info.picture(2)->hasPicture());
        QCOMPARE(info.picture(2)->image().pixel(0, 0), qRgb(255, 255, 0));
        // Esc does nothing while "Cancel" is hidden.
        QTest::keyClick(&info, Qt::Key_Escape);
        QVERIFY(info.isVisible());
        info.close(); // the title-bar close box
        QVERIFY(!info.isVisible());
        // Closing drops both the typed colour and the staged picture: Browse state, empty colour,
        // the old Slika2 bytes and no write.
        QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Browse);
        QVERIFY(m_dm->TVozilo_Osnovno.text(QStringLiteral("Boja_Vozila")).isEmpty());
        QCOMPARE(m_dm->TVozilo_Osnovno.bytes(QStringLiteral("Slika2")), old);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM written")), QStringLiteral("0"));

        // With "Cancel" shown, Esc answers it.
        info.setCancelVisible(true);
        info.show();
        QTest::keyClicks(info.edit(QStringLiteral("Sektor")), QStringLiteral("IT"));
        QTest::keyClick(&info, Qt::Key_Escape);
        QVERIFY(!info.isVisible());
        QVERIFY(m_dm->TVozilo_Osnovno.text(QStringLiteral("Sektor")).isEmpty());
    }

    void okAfterAnotherUsersChangeShowsTheirValues()
    {
        // The tables were opened in init, so this change by marko is not yet in the dataset the
        // window edits.
        m_db->exec(QStringLiteral("UPDATE Vozilo_Osnovno SET Boja_Vozila='blue', Korisnik='marko'"));
        TFInfo info(*m_dm);
        info.show();
        QTest::keyClicks(info.edit(QStringLiteral("Boja_Vozila")), QStringLiteral("green"));
        // OK fails with one "Error saving record!" message naming marko, the window still closes,
        // and the edit shows marko's stored "blue" instead of the typed text.
        info.ui.GOk->click();
        QVERIFY(!info.isVisible());
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Error saving record!"));
        QVERIFY(m_ports->messages.shown.first().text.contains(QStringLiteral("User: marko")));
        m_ports->messages.markExamined();
        QCOMPARE(info.edit(QStringLiteral("Boja_Vozila"))->text(), QStringLiteral("blue"));
    }

private:
    // ID of the vehicle added in init.
    int m_id = 0;
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_BasicInfo)
#include "tst_BasicInfo.moc"
