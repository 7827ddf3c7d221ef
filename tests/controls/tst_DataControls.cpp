/*
 * Exercises the data-bound widgets against a data module seeded with two vehicles. The edit boxes
 * take their length limit and content from a field and write typed text into the dataset, and
 * FieldFormat::parse turns typed text into a field value the same way in every locale. The date
 * edit, image box, navigator and check box are covered as well. init builds a fresh data module
 * for each test and cleanup destroys it, so an edit left open never reaches the next test. Refused
 * input is observed through the fixture's message port, which records each shown message.
 */
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBImage.h"
#include "controls/DBNavigator.h"
#include "controls/FieldFormat.h"
#include "data/DateTime.h"
#include "support/DataModuleFixture.h"
#include "support/VehicleFixture.h"

#include <QBuffer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace VehicleFixture;

namespace {

// Writes the image into an in-memory buffer in the named Qt format, "BMP" or "PNG" here, and
// returns the encoded bytes as a picture field would hold them.
QByteArray pictureBytes(const char* format)
{
    // Left half red, right half blue: stretching shows in where the halves land.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class tst_DataControls : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init()
    {
        createDataModule();
        // Two vehicles, so the datasets open on Audi ZG-1 with Fiat ZG-2 to move to.
        addVehicle(*m_db, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("ZG-1"));
        addVehicle(*m_db, QStringLiteral("Fiat"), QStringLiteral("Punto"), QStringLiteral("ZG-2"));
        m_dm->SignedInUser = QStringLiteral("ana");
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    void editTakesTheFieldWidthAndTypingEdits()
    {
        Dataset& v = m_dm->TVozilo_Osnovno;
        DBEdit plates(v, QStringLiteral("Registracija"));
        DBEdit flag(v, QStringLiteral("Trokut_DANE"));
        DBEdit power(v, QStringLiteral("Snaga"));
        // maxLength comes from each field's declared width: 50 for Registracija, 10 for
        // Trokut_DANE.
        QCOMPARE(plates.maxLength(), 50);
        QCOMPARE(flag.maxLength(), 10);
        QCOMPARE(plates.text(), QStringLiteral("ZG-1"));
        // Fifteen characters into a 10-wide box keep the first ten, 'yes, check'; text fields
        // reach the dataset as they are typed, which also starts the edit.
        QTest::keyClicks(&flag, QStringLiteral("yes, checked ok"));
        QCOMPARE(flag.text(), QStringLiteral("yes, check"));
        QCOMPARE(v.state(), Dataset::State::Edit);
        QCOMPARE(v.text(QStringLiteral("Trokut_DANE")), QStringLiteral("yes, check"));
        // A number is written when Return is pressed, as the integer 85.
        QTest::keyClicks(&power, QStringLiteral("85"));
        QTest::keyClick(&power, Qt::Key_Return);
        QCOMPARE(v.integer(QStringLiteral("Snaga")), 85);
        // Cancel drops the typed values before moving on, so the second record shows its own
        // values, an empty Trokut_DANE included.
        v.cancel();
        v.next();
        QCOMPARE(plates.text(), QStringLiteral("ZG-2"));
        QVERIFY(flag.text().isEmpty());
        QVERIFY(!plates.isReadOnly());
        // Emptying the table behind the dataset and reopening it leaves no record to edit.
        m_db->exec(QStringLiteral("DELETE FROM Vozilo_Osnovno"));
        m_dm->open(v);
        QVERIFY(plates.isReadOnly()); // nothing to edit in an empty list
    }

    // One reader for every cell and box: numbers with either decimal mark, whole
    // numbers that fit, finite floats, and dates in the locale's form, as
    // 31.12.2026(.) or as ISO, in every locale.
    void typedTextReadsAlikeInEveryLocale_data()
    {
        QTest::addColumn<QString>("field"); // a field of Vozilo_Osnovno or Kilometri
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        const QVariant refused;
        // clang-format off
        QTest::newRow("amount, comma") << "Leasing.Cijena" << "12,50" << QVariant(12.5);
        // The point groups thousands and the comma marks decimals in either locale, so '1.234,50'
        // reads as 1234.5.
        QTest::newRow("amount, grouped") << "Leasing.Cijena" << "1.234,50" << QVariant(1234.5);
        // Money is compared in ten-thousandths, so a fifth decimal cannot be held and is refused.
        QTest::newRow("amount, five decimals") << "Leasing.Cijena" << "1,23456" << refused;
        QTest::newRow("float, comma") << "Kilometri.Lit" << "12,5" << QVariant(12.5);
        QTest::newRow("float, point") << "Kilometri.Lit" << "12.5" << QVariant(12.5);
        // nan, infinities and values past the double range (1e400) are refused instead of being
        // stored.
        QTest::newRow("float, nan") << "Kilometri.Lit" << "nan" << refused;
        QTest::newRow("float, inf") << "Kilometri.Lit" << "-inf" << refused;
        QTest::newRow("float, exponent") << "Kilometri.Lit" << "1e400" << refused;
        QTest::newRow("integer with letters") << "Kilometri.Pocetno_Stanje" << "12abc" << refused;
        // Ten digits exceed the largest 32-bit integer, so they are refused rather than wrapped.
        QTest::newRow("integer too large") << "Vozilo_Osnovno.Snaga" << "9999999999" << refused;
        QTest::newRow("integer with decimals") << "Vozilo_Osnovno.Snaga" << "85,5" << refused;
        // Surrounding spaces are ignored.
        QTest::newRow("integer") << "Vozilo_Osnovno.Snaga" << " 85 " << QVariant(85);
        // The day is checked against the calendar: February has no 31st.
        QTest::newRow("no such day") << "Vozilo_Osnovno.Osiguranje_Datum" << "31.02.2026" << refused;
        QTest::newRow("dotted date") << "Vozilo_Osnovno.Osiguranje_Datum" << "31.12.2027" << QVariant(QDateTime(QDate(2027, 12, 31), QTime(0, 0)));
        // Single-digit day and month and a closing point are accepted.
        QTest::newRow("dotted date, closing point") << "Vozilo_Osnovno.Osiguranje_Datum" << "1.2.2026." << QVariant(QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
        QTest::newRow("iso date") << "Vozilo_Osnovno.Osiguranje_Datum" << "2026-12-31" << QVariant(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        // clang-format on
    }
    void typedTextReadsAlikeInEveryLocale()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        // The field is split at the point into table and field, e.g. 'Kilometri.Lit' gives table
        // Kilometri and field Lit, whose FieldDef is found by index.
        const FieldDef& def =
            Schema::table(field.section(u'.', 0, 0))
                .fields.at(Schema::table(field.section(u'.', 0, 0)).fieldIndex(field.section(u'.', 1)));
        // Each row must give the same answer under the C locale and under Croatian, so neither
        // decimal mark is tied to the user's locale.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Croatian, QLocale::Croatia)}) {
            const std::optional<QVariant> parsed = FieldFormat::parse(def, typed, {}, locale);
            QVERIFY2(parsed.has_value() == value.isValid(), qPrintable(locale.name()));
            if (!parsed)
                continue;
            // Money parses to whole ten-thousandths (12.5 becomes 125000), and dates are compared
            // as storage text so the variant's type does not matter.
            if (def.type == FieldType::Money)
                QCOMPARE(parsed->toLongLong(), qlonglong(value.toDouble() * 10000));
            else if (def.type == FieldType::DateTime)
                QCOMPARE(DateTime::fromVariant(*parsed).toStorage(),
                         DateTime::fromQDateTime(value.toDateTime()).toStorage());
            else
                QCOMPARE(*parsed, value);
        }
        // The locale's own short form is taken too.
        if (def.type == FieldType::DateTime && value.isValid()) {
            const QLocale hr(QLocale::Croatian, QLocale::Croatia);
            // The Croatian short form of the date must parse back to the same stored value;
            // value_or turns a refusal into a failed comparison instead of an exception from
            // value().
            QCOMPARE(DateTime::fromVariant(
                         FieldFormat::parse(def, FieldText::dateText(value.toDate(), hr), {}, hr).value_or(QVariant()))
                         .toStorage(),
                     DateTime::fromQDateTime(value.toDateTime()).toStorage());
        }
    }

    // A box keeps what cannot be taken, says why once, and writes nothing half-typed.
    void boxRefusesWhatItCannotTake()
    {
        Dataset& v = m_dm->TVozilo_Osnovno;
        DBEdit power(v, QStringLiteral("Snaga"));
        power.setCaption(QStringLiteral("Power (Kw)"));
        DBDateEdit until(v, QStringLiteral("Osiguranje_Datum"));
        // Ten digits put the dataset in Edit without being written.
        QTest::keyClicks(&power, QStringLiteral("9999999999"));
        QCOMPARE(v.state(), Dataset::State::Edit);
        QVERIFY(v.isNull(QStringLiteral("Snaga"))); // no prefix was written while typing
        // Two presses of Return give a single message; the box does not repeat its complaint while
        // the same text stays refused.
        QTest::keyClick(&power, Qt::Key_Return);
        QTest::keyClick(&power, Qt::Key_Return);
        QCOMPARE(m_ports->messages.shown.size(), 1);
        // The message names the caption set above and quotes the largest value the field takes.
        QVERIFY(m_ports->messages.shown.first().text.contains(QStringLiteral("\"Power (Kw)\"")));
        QVERIFY(m_ports->messages.shown.first().text.contains(QStringLiteral("2147483647")));
        m_ports->messages.markExamined();
        // The refused text stays in the box for correcting, and the field stays null.
        QCOMPARE(power.text(), QStringLiteral("9999999999"));
        QVERIFY(v.isNull(QStringLiteral("Snaga")));
        // commitTyped reports false while the text is refused, and true once '110' has replaced it
        // and been written.
        QVERIFY(!power.commitTyped());
        power.selectAll();
        QTest::keyClicks(&power, QStringLiteral("110"));
        QVERIFY(power.commitTyped());
        QCOMPARE(v.integer(QStringLiteral("Snaga")), 110);

        // The date box takes the dotted form; after post it shows the date as FieldText::dateText
        // formats it.
        QTest::keyClicks(&until, QStringLiteral("31.12.2027"));
        QTest::keyClick(&until, Qt::Key_Return);
        QCOMPARE(v.dateTime(QStringLiteral("Osiguranje_Datum")).date(), QDate(2027, 12, 31));
        v.post();
        QCOMPARE(until.text(), FieldText::dateText(QDate(2027, 12, 31)));
        // Still only the message about the power value; the valid date added none.
        QCOMPARE(m_ports->messages.shown.size(), 1);
    }

    // Leaving a box whose text was refused brings the focus back to it once
    // the message is closed, so the user corrects the text where it stands.
    void refusedBoxTakesTheFocusBack()
    {
        Dataset& v = m_dm->TVozilo_Osnovno;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* power = new DBEdit(v, QStringLiteral("Snaga"), &window);
        auto* until = new DBDateEdit(v, QStringLiteral("Osiguranje_Datum"), &window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(power);
        layout->addWidget(until);
        layout->addWidget(other);
        // Both calls are needed because hasFocus only reports true inside the active window.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The plain edit and the date edit go through the same steps.
        for (QLineEdit* box : {static_cast<QLineEdit*>(power), static_cast<QLineEdit*>(until)}) {
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            // '12abc' is refused both as an integer and as a date.
            QTest::keyClicks(box, QStringLiteral("12abc"));
            other->setFocus();
            // QTRY_ waits for the event loop to hand the focus back; the class name in the failure
            // text tells which box failed.
            QTRY_VERIFY2(box->hasFocus(), qPrintable(box->metaObject()->className()));
            QCOMPARE(box->text(), QStringLiteral("12abc"));
            QCOMPARE(m_ports->messages.shown.size(), 1);
            m_ports->messages.markExamined();
            // Forgetting the message and deleting the refused text lets the second box be counted
            // from zero.
            m_ports->messages.shown.clear();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
    }

    void dateEditCanBeEmptied()
    {
        Dataset& v = m_dm->TVozilo_Osnovno;
        DBDateEdit until(v, QStringLiteral("Osiguranje_Datum"));
        // The first record's date is null, which the box shows as empty text.
        QVERIFY(until.text().isEmpty());
        QTest::keyClicks(&until, QStringLiteral("2025-06-30"));
        QCOMPARE(v.state(), Dataset::State::Edit);
        QTest::keyClick(&until, Qt::Key_Return);
        // An ISO date is stored as midnight in the storage form, with milliseconds.
        QCOMPARE(v.dateTime(QStringLiteral("Osiguranje_Datum")).toStorage(), QString("2025-06-30 00:00:00.000"));
        v.post();
        // After post the box shows the date in the default locale's 'd MMM yyyy' form, not as it
        // was typed.
        QCOMPARE(until.text(), QLocale().toString(QDate(2025, 6, 30), QStringLiteral("d MMM yyyy")));
        until.selectAll();
        // Empty text with Return writes null instead of being refused.
        QTest::keyClick(&until, Qt::Key_Delete);
        QTest::keyClick(&until, Qt::Key_Return);
        QVERIFY(v.isNull(QStringLiteral("Osiguranje_Datum")));
        // pickDate writes the chosen date into the field without any typing.
        until.pickDate(QDate(2026, 1, 2));
        QCOMPARE(v.dateTime(QStringLiteral("Osiguranje_Datum")).date(), QDate(2026, 1, 2));
    }

    void imageStretchesStoredBytesAndIgnoresOthers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        // Both encoded formats must be shown; plain text and empty bytes leave the box without a
        // picture.
        QTest::newRow("bitmap") << pictureBytes("BMP") << true;
        QTest::newRow("png") << pictureBytes("PNG") << true;
        QTest::newRow("not a picture") << QByteArray("just some text, not a picture") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void imageStretchesStoredBytesAndIgnoresOthers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        Dataset& v = m_dm->TVozilo_Osnovno;
        DBImage box(v, QStringLiteral("Slika2"));
        // Without a frame the grabbed pixels are the picture's pixels, edge to edge.
        box.setFrameShape(QFrame::NoFrame);
        box.resize(100, 40);
        // The record must be in Edit for setBytes to write the field; the box follows the change
        // at once.
        v.edit();
        v.setBytes(QStringLiteral("Slika2"), bytes);
        QCOMPARE(box.hasPicture(), shown);
        const QImage drawn = box.grab().toImage();
        if (shown) {
            // The 2x1 picture stretched over 100x40 puts red at x 0 to 49 and blue at x 50 to 99
            // at every height. A scale keeping the 2:1 shape would span only x 10 to 89 and miss
            // both points.
            QCOMPARE(QColor(drawn.pixel(5, 35)), QColor(255, 0, 0));
            QCOMPARE(QColor(drawn.pixel(95, 2)), QColor(0, 0, 255));
        } else {
            // Without a picture the spot must not be red.
            QVERIFY(QColor(drawn.pixel(5, 35)) != QColor(255, 0, 0));
        }
    }

    void navigatorFollowsTheDatasetAndAsksBeforeDelete()
    {
        Dataset& v = m_dm->TVozilo_Osnovno;
        DBNavigator nav(v, DBNavigator::AllButtons);
        // On the first of two records Prior is off and Next on, and Post stays off while browsing.
        QVERIFY(!nav.button(DBNavigator::Prior)->isEnabled());
        QVERIFY(nav.button(DBNavigator::Next)->isEnabled());
        QVERIFY(!nav.button(DBNavigator::Post)->isEnabled());
        // recNo counts from zero, so Last on two records gives 1, and Next there does nothing.
        nav.click(DBNavigator::Last);
        QCOMPARE(v.recNo(), 1);
        QVERIFY(!nav.button(DBNavigator::Next)->isEnabled());
        nav.click(DBNavigator::Next);
        QCOMPARE(v.recNo(), 1); // stays on the last
        v.edit();
        QVERIFY(nav.button(DBNavigator::Post)->isEnabled());
        nav.click(DBNavigator::Cancel);
        QCOMPARE(v.state(), Dataset::State::Browse);

        int asked = 0;
        bool answer = false;
        // confirmDelete replaces the question; a false answer must leave both records in place.
        nav.confirmDelete = [&] {
            ++asked;
            return answer;
        };
        nav.click(DBNavigator::Delete);
        QCOMPARE(asked, 1);
        QCOMPARE(v.recordCount(), 2);
        // A bar built with MoveButtons has no Insert button, and button returns null for it.
        DBNavigator moves(v, DBNavigator::MoveButtons);
        QVERIFY(moves.button(DBNavigator::First));
        QVERIFY(!moves.button(DBNavigator::Insert));
    }

    void checkBoxEditsABooleanField()
    {
        // The row is inserted directly and TAdmin reopened so the dataset sees it with VoziloNovo
        // 0.
        m_db->exec(
            QStringLiteral("INSERT INTO Administracija (KorisnikX, Lozinka, VoziloNovo) VALUES ('ana', 'x', 0)"));
        m_dm->open(m_dm->TAdmin);
        DBCheckBox right(m_dm->TAdmin, QStringLiteral("VoziloNovo"), QStringLiteral("Add new vehicle"));
        QVERIFY(!right.isChecked());
        // A click writes true into the field and starts an edit; cancel restores the stored false,
        // and the box follows.
        right.click();
        QCOMPARE(m_dm->TAdmin.state(), Dataset::State::Edit);
        QVERIFY(m_dm->TAdmin.boolean(QStringLiteral("VoziloNovo")));
        m_dm->TAdmin.cancel();
        QVERIFY(!right.isChecked());
    }

private:
};

QTEST_MAIN(tst_DataControls)
#include "tst_DataControls.moc"
