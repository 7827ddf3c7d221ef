/*
 * Drives the search and expiry windows of SearchCommands through their modal runs, against a fresh
 * data module holding two vehicles and one OsigPreg row. Each test queues a visitModal callback on
 * a zero-delay timer before it calls a command. The command's modal loop runs that callback, which
 * reads or acts on the window and then rejects it if it is still open, so the command can return.
 * ModalVisit carries the caption and whether the act closed the window back to the test. Messages
 * and opened documents are checked through the recording ports, and every expected message is
 * marked examined.
 */
#include "search/SearchCommands.h"
#include "search/TFIstek.h"
#include "search/TFTermin.h"
#include "search/TFTrazi.h"
#include "support/DataModuleFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the modal window once its command has shown it, then closes
// the window if `act` left it open. Reports whether `act` closed it.
using Command = void (SearchCommands::*)();

// Filled in by the timer callback; if no QDialog was the active modal widget when it fired,
// caption stays empty and closedByAct stays false.
struct ModalVisit {
    bool closedByAct = false;
    QString caption;
};

// Must be called before the command, because singleShot(0) fires only once the command's modal
// loop processes events. The visit is captured by reference, so it has to outlive that loop; each
// test keeps it on the stack across the command call.
void visitModal(ModalVisit& visit, std::function<void(QDialog&)> act)
{
    QTimer::singleShot(0, [&visit, act] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window)
            return;
        visit.caption = window->windowTitle();
        act(*window);
        // Read right after the act: a click that accepts the window hides it, while a click that
        // only shows a message leaves it visible.
        visit.closedByAct = !window->isVisible();
        // Rejecting ends the modal loop so that the command called by the test returns; without it
        // the test would block.
        if (window->isVisible())
            window->reject();
    });
}

} // namespace

class tst_SearchWindows : public QObject, protected DataModuleFixture {
    Q_OBJECT

    std::unique_ptr<SearchCommands> m_commands;

private slots:
    // IDs 1 and 2 are written explicitly. Only vehicle 2 has an OsigPreg row (2011-03-10), and it
    // has a NULL Osiguranje_Datum.
    void init()
    {
        createDataModule();
        m_db->exec(QStringLiteral(
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Servisni_Interval, Osiguranje_Datum) VALUES"
            " (1, 'Audi', 'A4', 'ZG-123-AB', 15000, '2012-03-20 00:00:00.000'),"
            " (2, 'BMW', '320d', 'ZG-555-XY', 15000, NULL);"
            "INSERT INTO OsigPreg (ID, IDVozilo, Datum) VALUES (1, 2, '2011-03-10 00:00:00.000');"));
        m_dm->openAllTables();
        // Built on the module whose tables were just opened, with no parent widget.
        m_commands = std::make_unique<SearchCommands>(*m_dm, nullptr);
    }
    // The commands go before the data module they were built on.
    void cleanup()
    {
        m_commands.reset();
        destroyDataModule();
    }

    // Each row pairs a command with the caption and label that command puts on the shared TFTrazi
    // window.
    void eachSearchCommandSetsUpTheWindow_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        // clang-format off
        QTest::newRow("user") << &SearchCommands::MPretKorisnikClick << "Searching vehicle users" << "Vehicle user:";
        QTest::newRow("policy") << &SearchCommands::MPretOsiguranjeClick << "Searching insurance policy no."
                                << "Insurance policy no.:";
        QTest::newRow("plates") << &SearchCommands::MPretRegistracijaClick << "Searching reg. plates" << "Reg. plates :";
        QTest::newRow("VIN") << &SearchCommands::MPretSasijaClick << "Searching VIN" << "VIN:";
        QTest::newRow("contract") << &SearchCommands::MPretUgovorClick << "Searching contract" << "Contract:";
        // clang-format on
    }
    // Edit1 is pre-filled to show that every command empties it before showing. Label and text are
    // read inside the callback, as the user would see them.
    void eachSearchCommandSetsUpTheWindow()
    {
        QFETCH(Command, command);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        m_commands->trazi().ui.Edit1->setText(QStringLiteral("left from before"));
        ModalVisit visit;
        QString shownLabel, shownText;
        visitModal(visit, [&](QDialog&) {
            shownLabel = m_commands->trazi().ui.Label1->text();
            shownText = m_commands->trazi().ui.Edit1->text();
        });
        (m_commands.get()->*command)();
        QCOMPARE(visit.caption, caption);
        QCOMPARE(shownLabel, label);
        QCOMPARE(shownText, QString());
    }

    // "ZG-123" matches no full plate, so the click shows "Data not found!" and leaves the window
    // open. The lower-case "zg-555-xy" then matches ZG-555-XY, Return accepts the window, and the
    // vehicle table's current record moves to the BMW.
    void aMissKeepsTheSearchOpenAndEnterFinds()
    {
        TFTrazi& window = m_commands->trazi();
        ModalVisit miss;
        visitModal(miss, [&](QDialog&) {
            QTest::keyClicks(window.ui.Edit1, QStringLiteral("ZG-123"));
            window.ui.BitBtn1->click();
        });
        m_commands->MPretRegistracijaClick();
        QVERIFY(!miss.closedByAct);
        QCOMPARE(m_ports->messages.texts(), QStringList{QStringLiteral("Data not found!")});
        // Marked so that the fixture's cleanup does not fail the test over the expected message.
        m_ports->messages.markExamined();

        ModalVisit hit;
        visitModal(hit, [&](QDialog&) {
            QCOMPARE(window.ui.Edit1->text(), QString()); // reopened empty
            QTest::keyClicks(window.ui.Edit1, QStringLiteral("zg-555-xy"));
            QTest::keyClick(window.ui.Edit1, Qt::Key_Return);
        });
        m_commands->MPretRegistracijaClick();
        QVERIFY(hit.closedByAct);
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Marka_Vozila")), QStringLiteral("BMW"));
    }

    // Both dates start at 2012-03-01. The end date is set to 31.03 during a run that is then
    // rejected, yet the next command on the same TFIstek still reports 01.03–31.03. So the
    // interval survives a cancel and a change of command.
    void intervalDaysAreKeptBetweenOpenings()
    {
        TFIstek& window = m_commands->istek();
        m_commands->setIntervalDates(QDate(2012, 3, 1));
        ModalVisit first;
        QDate shownFrom, shownTo;
        visitModal(first, [&](QDialog&) {
            shownFrom = window.ui.D1->date();
            shownTo = window.ui.D2->date();
            window.ui.D2->setDate(QDate(2012, 3, 31));
        });
        m_commands->MUpozOsiguranjeClick();
        QCOMPARE(first.caption, QStringLiteral("Insurance policy expiration"));
        QCOMPARE(shownFrom, QDate(2012, 3, 1));
        QCOMPARE(shownTo, QDate(2012, 3, 1));

        ModalVisit second;
        visitModal(second, [&](QDialog&) { window.ui.BitBtn1->click(); });
        m_commands->MUpozRegistracijaClick();
        QCOMPARE(second.caption, QStringLiteral("MOT test expiration"));
        QVERIFY(second.closedByAct);
        // The report lands in the working directory, which is the fixture's temporary folder. Only
        // the BMW is listed; the Audi has no OsigPreg row.
        QFile document(QStringLiteral("temp.txt"));
        QVERIFY(document.open(QIODevice::ReadOnly));
        QCOMPARE(document.readAll(),
                 QByteArray("MOT test which expires in the interval (01.03.2012 - 31.03.2012):\r\n\r\n"
                            "01. BMW         320d            ZG-555-XY   (10.03.2011, 09.03.2012)\r\n"));
        QCOMPARE(m_ports->desktop.documents, QStringList{QStringLiteral("temp.txt")});

        // The empty act is followed by a reject, so only the caption is checked and no report is
        // made.
        ModalVisit fire;
        visitModal(fire, [](QDialog&) {});
        m_commands->MUpozAparatClick();
        QCOMPARE(fire.caption, QStringLiteral("&Fire extinguisher expiration"));
    }

    // Starts from the default distance "1000". The non-number "abc" is refused with a message, the
    // window stays open and no temp.txt is written. The next opening still shows "abc", and 15000
    // with Return accepts the window and opens the report.
    void theDistanceIsKeptAndCheckedBeforeAnyRun()
    {
        TFTermin& window = m_commands->termin();
        QCOMPARE(window.windowTitle(), QStringLiteral("Annual maintenance"));
        QCOMPARE(window.ui.Edit1->text(), QStringLiteral("1000"));
        ModalVisit refused;
        visitModal(refused, [&](QDialog&) {
            window.ui.Edit1->setText(QStringLiteral("abc"));
            window.ui.BitBtn1->click();
        });
        m_commands->MUpozServisClick();
        QVERIFY(!refused.closedByAct);
        QCOMPARE(m_ports->messages.texts(), QStringList{QStringLiteral("Please enter a number!")});
        m_ports->messages.markExamined();
        QVERIFY(!QFile::exists(QStringLiteral("temp.txt")));

        ModalVisit accepted;
        QString kept;
        visitModal(accepted, [&](QDialog&) {
            kept = window.ui.Edit1->text();
            window.ui.Edit1->setText(QStringLiteral("15000"));
            QTest::keyClick(window.ui.Edit1, Qt::Key_Return);
        });
        m_commands->MUpozServisClick();
        QCOMPARE(kept, QStringLiteral("abc"));
        QVERIFY(accepted.closedByAct);
        QCOMPARE(m_ports->desktop.documents, QStringList{QStringLiteral("temp.txt")});
    }

    // Each window is opened through one command that shows it, and its geometry is read while
    // shown. It must lie inside the available screen area and be no smaller than its size hint.
    void windowsFitOnTheScreen()
    {
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        for (QDialog* window :
             {static_cast<QDialog*>(&m_commands->trazi()), static_cast<QDialog*>(&m_commands->istek()),
              static_cast<QDialog*>(&m_commands->termin())}) {
            ModalVisit visit;
            QRect frame;
            QSize hint;
            visitModal(visit, [&](QDialog& shown) {
                frame = shown.geometry();
                hint = shown.sizeHint();
            });
            // Pointer comparison picks the command that shows this window.
            if (window == &m_commands->trazi())
                m_commands->MPretKorisnikClick();
            else if (window == &m_commands->istek())
                m_commands->MUpozOsiguranjeClick();
            else
                m_commands->MUpozServisClick();
            QVERIFY2(screen.contains(frame), qPrintable(window->objectName()));
            QVERIFY(frame.width() >= hint.width() && frame.height() >= hint.height());
        }
    }
};

QTEST_MAIN(tst_SearchWindows)
#include "tst_SearchWindows.moc"
