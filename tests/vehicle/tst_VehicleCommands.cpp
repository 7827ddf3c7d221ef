/*
 * Exercises VehicleCommands against a fresh data module holding two vehicles and three accounts,
 * with dialogs intercepted instead of shown. init replaces showModal with a lambda that records
 * each dialog's title and whether TFInfo's cancel button is visible, then runs m_whileShown so a
 * test can act inside the dialog before the call returns. The tests cover adding and abandoning a
 * vehicle, the width of a flag box, a cascading delete, the basic-info right read from
 * Administracija, and the detail dialog. cleanup drops the commands before the data module they
 * were built on, then clears the recorded state.
 */
#include "controls/DBEdit.h"
#include "support/DataModuleFixture.h"
#include "support/VehicleFixture.h"
#include "vehicle/TFDetaljno.h"
#include "vehicle/TFInfo.h"
#include "vehicle/VehicleCommands.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace VehicleFixture;

class tst_VehicleCommands : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init()
    {
        createDataModule();
        m_audi = addVehicle(*m_db, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("ZG-1"));
        m_fiat = addVehicle(*m_db, QStringLiteral("Fiat"), QStringLiteral("Punto"), QStringLiteral("ZG-2"));
        // Only ana has VoziloOsnovno set, so the rights test can compare a holder, a non-holder
        // and a name that differs only in case.
        m_db->exec(QStringLiteral(
            "INSERT INTO Administracija (KorisnikX, Lozinka, VoziloOsnovno) VALUES ('admin', 'x', 0), ('ana', 'x', 1), ('Ivo', 'x', 0)"));
        // The signed-in name is what a new vehicle stores in Korisnik, checked in the first test.
        m_dm->SignedInUser = QStringLiteral("ana");
        m_dm->StartDirectory = m_db->dir();
        // Opened after the inserts, so the datasets see both vehicles and all three accounts.
        m_dm->openAllTables();
        m_commands = std::make_unique<VehicleCommands>(*m_dm, nullptr);
        // No event loop runs here: the dialog counts as open only while this lambda runs, so
        // m_whileShown plays the user and must click OK or cancel itself.
        m_commands->showModal = [this](QDialog& d) {
            m_shown << d.windowTitle();
            // Read at show time, because the cancel button's visibility after the dialog returns
            // would say nothing about what the user saw.
            m_cancelShown = !m_commands->FInfo().ui.Odust->isHidden();
            if (m_whileShown)
                m_whileShown();
        };
    }
    void cleanup()
    {
        // VehicleCommands was constructed on *m_dm, so it is destroyed before the data module.
        m_commands.reset();
        destroyDataModule();
        m_shown.clear();
        // Cleared so one test's actions never run inside the next test's dialog.
        m_whileShown = nullptr;
    }

    void newVehicleIsWrittenWithItsId()
    {
        TFInfo& info = m_commands->FInfo();
        // Runs while the dialog counts as open: the record must already be in insert state before
        // the fields are typed and OK is clicked.
        m_whileShown = [&] {
            QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Insert);
            QTest::keyClicks(info.edit(QStringLiteral("Marka_Vozila")), QStringLiteral("Skoda"));
            QTest::keyClicks(info.edit(QStringLiteral("Registracija")), QStringLiteral("ST-9"));
            info.GOkClick();
        };
        m_commands->GNoviClick();
        QCOMPARE(m_shown, QStringList{QStringLiteral("New vehicle")});
        QVERIFY(m_cancelShown);
        // An empty message list means OK saved without any error or warning.
        QVERIFY(m_ports->messages.shown.isEmpty());
        const QString id = m_db->scalar(QStringLiteral("SELECT ID FROM Vozilo_Osnovno WHERE Registracija='ST-9'"));
        QVERIFY(!id.isEmpty());
        QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Browse);
        QCOMPARE(QString::number(m_dm->TVozilo_Osnovno.integer(QStringLiteral("ID"))), id);
        // Two seeded vehicles plus the new one gives three.
        QCOMPARE(m_dm->TVozilo_Osnovno.recordCount(), 3);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Korisnik FROM Vozilo_Osnovno WHERE ID=%1").arg(id)),
                 QStringLiteral("ana"));
    }

    void newVehicleDroppedWithoutOk()
    {
        TFInfo& info = m_commands->FInfo();
        m_whileShown = [&] {
            QTest::keyClicks(info.edit(QStringLiteral("Registracija")), QStringLiteral("ST-9"));
            info.OdustClick();
        };
        // Starting on Audi, which is not the last row, shows that cancelling returns the cursor to
        // the previous record rather than leaving it at the end.
        m_dm->TVozilo_Osnovno.first(); // Audi selected, not the last vehicle
        m_commands->GNoviClick();
        QCOMPARE(m_dm->TVozilo_Osnovno.recordCount(), 2);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Vozilo_Osnovno")), QStringLiteral("2"));
        QCOMPARE(m_dm->TVozilo_Osnovno.integer(QStringLiteral("ID")), m_audi);
    }

    // The yes/no boxes of the equipment show all ten characters the field takes.
    void flagBoxesShowTheirWholeWidth()
    {
        TFInfo& info = m_commands->FInfo();
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        DBEdit* flag = info.edit(QStringLiteral("Trokut_DANE"));
        // "MISSING OK" is exactly ten characters; end(false) puts the cursor after the last one,
        // which would scroll the text left if the box were too narrow.
        flag->setText(QStringLiteral("MISSING OK"));
        flag->end(false);
        // Nothing scrolled out at the left: the first character is still the one at the box's left edge.
        QCOMPARE(flag->cursorPositionAt(QPoint(flag->contentsRect().left() + 4, flag->height() / 2)), 0);
        info.hide();
    }

    void deleteAsksAndCascades()
    {
        // Audi gets rows in three detail tables and Fiat one tyre, so the delete must remove
        // Audi's rows and leave Fiat's.
        addTyre(*m_db, m_audi, QStringLiteral("2024-01-01"), QStringLiteral("Sava"), 100);
        addMaintenance(*m_db, m_audi, QStringLiteral("2024-01-02"), QStringLiteral("N"), QStringLiteral("R"), 10000);
        m_db->exec(QStringLiteral("INSERT INTO Kilometri (IDVozilo, MjsGod, Pocetno_Stanje) VALUES (%1, '01/24', 5)")
                       .arg(m_audi));
        addTyre(*m_db, m_fiat, QStringLiteral("2024-01-01"), QStringLiteral("Pirelli"), 100);
        // Reloaded because the rows above went in through SQL, bypassing the datasets.
        m_dm->openAllTables();

        // No answer is queued, so the question gets the default No and nothing is deleted.
        m_commands->MVoziloBrisiClick(); // answered No (the default)
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.first().kind, ShownMessage::Kind::Question);
        QCOMPARE(m_ports->messages.shown.first().text,
                 QStringLiteral("Are you sure you want to delete this vehicle and all its data!?"));
        QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Delete vehicle"));
        QCOMPARE(m_dm->TVozilo_Osnovno.recordCount(), 2);

        // A picture dialog may have left the working directory elsewhere.
        QTemporaryDir elsewhere;
        // Moves the working directory so the delete is shown not to depend on it.
        QDir::setCurrent(elsewhere.path());
        // Queues a Yes for the next question.
        m_ports->messages.answers << true;
        m_commands->MVoziloBrisiClick();
        QCOMPARE(m_ports->messages.shown.size(), 2);
        QCOMPARE(m_dm->TVozilo_Osnovno.recordCount(), 1);
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("ZG-2"));
        int left = 0;
        // Sums Audi's remaining rows over every detail table; 0 means the cascade reached them
        // all, while the count of 1 below shows Fiat's tyre survived.
        for (const QString& table : Schema::detailTables())
            left += m_db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE IDVozilo=%2").arg(table).arg(m_audi))
                        .toInt();
        QCOMPARE(left, 0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume")), QStringLiteral("1"));

        // "Database update" reloads everything: no row of the deleted vehicle anywhere.
        m_dm->openAllTables();
        QCOMPARE(m_dm->TVozilo_Osnovno.recordCount(), 1);
        QCOMPARE(m_dm->TGume.recordCount(), 1);
    }

    void basicInfoFollowsTheUsersOwnRight_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("opens");
        QTest::newRow("holds the right") << "ana" << true;
        QTest::newRow("lacks the right") << "Ivo" << false;
        // ANA checks that the account name is matched case-sensitively; "gone" has no row at all.
        QTest::newRow("name differs in case") << "ANA" << false;
        QTest::newRow("no account any more") << "gone" << false;
    }
    void basicInfoFollowsTheUsersOwnRight()
    {
        QFETCH(QString, user);
        QFETCH(bool, opens);
        m_dm->SignedInUser = user;
        // Moves the cursor off the signed-in account, so the check cannot rely on the current
        // TAdmin row.
        m_dm->TAdmin.first(); // user administration left the cursor on another account
        // Shown beforehand so that the check below proves the command itself hides cancel.
        m_commands->FInfo().setCancelVisible(true);
        m_commands->Grid1DblClick();
        QCOMPARE(m_shown.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(m_shown.first(), QStringLiteral("Basic vehicle info"));
            QVERIFY(!m_cancelShown);
            QCOMPARE(m_dm->TVozilo_Osnovno.state(), Dataset::State::Browse);
        }
        // The right as the table holds it now, not as it was at sign-in.
        m_dm->TAdmin.first();
        // Revokes ana's right in the table; afterwards no row opens the dialog, not even ana, so
        // the right is read at click time.
        QVERIFY(m_dm->TAdmin.locate(QStringLiteral("KorisnikX"), QStringLiteral("ana")));
        m_dm->TAdmin.edit();
        m_dm->TAdmin.setBoolean(QStringLiteral("VoziloOsnovno"), false);
        m_dm->TAdmin.post();
        m_shown.clear();
        m_commands->Grid1DblClick();
        QVERIFY(m_shown.isEmpty());
    }

    void detailInfoOpensWithoutPreparation()
    {
        // Called with no setup, so the detail dialog needs no earlier command to have run.
        m_commands->DetaljnoClick();
        QCOMPARE(m_shown, QStringList{QStringLiteral("Detail vehicle info")});
    }

private:
    std::unique_ptr<VehicleCommands> m_commands;
    QStringList m_shown;
    // Cancel visibility at the moment the last dialog was shown.
    bool m_cancelShown = false;
    // Actions to perform while a dialog counts as open; empty means the dialog returns at once.
    std::function<void()> m_whileShown;
    int m_audi = 0;
    int m_fiat = 0;
};

QTEST_MAIN(tst_VehicleCommands)
#include "tst_VehicleCommands.moc"
