#include "AccountFixture.h"
#include "Accounts.h"
#include "DBCheckBox.h"
#include "DBNavigator.h"
#include "DataGrid.h"
#include "SignIn.h"
#include "TFAdmin.h"
#include "TFLozinka.h"
#include "TFPass.h"
#include "UserCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
QString countOf(const AccountFixture& f, const QString& table, const QString& name)
{
    return f.db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE KorisnikX = '%2'").arg(table, name));
}
} // namespace

class tst_UserAdministration : public QObject {
    Q_OBJECT
private slots:
    void passwordWindowAsksTheSignedInUser();
    void accountGoneOpensNothing();
    void resetPassword_data();
    void resetPassword();
    void deleteAllKeepsOtherAccountsRecords();
    void newAccountWithOnlyANameHasNoRights();
    void emptyNewRowIsDropped();
    void rightOfAnotherAccountIsWritten();
    void changePassword_data();
    void changePassword();
    void changePasswordWindow();
};

void tst_UserAdministration::passwordWindowAsksTheSignedInUser()
{
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Ana");
    UserCommands commands(*f.dm, nullptr);
    TFPass& pass = commands.passWindow();
    bool adminShown = false;
    QTimer::singleShot(0, [&] {
        QCOMPARE(pass.windowTitle(), QStringLiteral("Enter password (Ana)"));
        for (int i = 0; i < 3; ++i) {
            pass.Password->setText(QStringLiteral("wrong"));
            pass.BitBtn1->click();
            QVERIFY(pass.isVisible());
        }
        QTimer::singleShot(0, [&] {
            adminShown = commands.adminWindow().isVisible();
            QVERIFY(!pass.isVisible());
            commands.adminWindow().BitBtn1->click();
        });
        pass.Password->setText(QStringLiteral("tajna"));
        pass.BitBtn1->click();
    });
    commands.MVozniAdminClick();
    QVERIFY(adminShown);
    QVERIFY(!pass.isVisible());
    QCOMPARE(f.ports.messages.texts(), QStringList(3, QStringLiteral("Wrong password!")));
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Enter password"));
}

void tst_UserAdministration::accountGoneOpensNothing()
{
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Gone");
    UserCommands commands(*f.dm, nullptr);
    commands.MVozniAdminClick(); // returns at once: no window opens
    commands.Promjenalozinke1Click();
    QCOMPARE(f.ports.messages.texts(), QStringList(2, QStringLiteral("Your account is no longer valid!")));
}

void tst_UserAdministration::resetPassword_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_UserAdministration::resetPassword()
{
    QFETCH(bool, answer);
    AccountFixture f;
    Dataset& t = f.dm->TAdmin;
    f.selectExact(QStringLiteral("Administrator"));
    t.edit();
    t.setText(QStringLiteral("Lozinka"), Sha256Hex(QStringLiteral("staro")));
    t.post();
    const QString stampBefore = f.stored(QStringLiteral("Administrator"), QStringLiteral("Vrijeme"));

    TFAdmin admin(*f.dm);
    f.ports.messages.answers = {answer};
    admin.Button1->click();

    const QString question = QStringLiteral("Are you sure you want to reset (delete) password for selected user? "
                                            "This action is recommended only if user forgot its password.");
    if (answer) {
        QCOMPARE(f.ports.messages.texts(), (QStringList{question, QStringLiteral("Reset complete.")}));
        QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")), EmptyPasswordDigest);
    } else {
        QCOMPARE(f.ports.messages.texts(), QStringList{question});
        QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")), Sha256Hex(QStringLiteral("staro")));
        QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Vrijeme")), stampBefore);
    }
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Reset password"));
    for (const QString& field : Accounts::yesNoFields())
        QCOMPARE(f.stored(QStringLiteral("Administrator"), field), QStringLiteral("1"));
}

void tst_UserAdministration::deleteAllKeepsOtherAccountsRecords()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    f.selectExact(QStringLiteral("Ana"));
    QCOMPARE(admin.DBGrid2->model()->rowCount(), 2);
    f.ports.messages.answers = {false, true};
    admin.BitBtn2->click(); // No: nothing goes
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Ana")), QStringLiteral("2"));
    admin.BitBtn2->click();
    QCOMPARE(f.ports.messages.texts(), QStringList(2, QStringLiteral("Are you sure you want to delete all login records?")));
    QCOMPARE(admin.DBGrid2->model()->rowCount(), 0);
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Ana")), QStringLiteral("0"));
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Administrator")), QStringLiteral("2"));
    f.selectExact(QStringLiteral("Administrator"));
    QCOMPARE(admin.DBGrid2->model()->rowCount(), 2);
}

void tst_UserAdministration::newAccountWithOnlyANameHasNoRights()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    admin.DBNavigator1->click(DBNavigator::Insert);
    f.dm->TAdmin.setText(QStringLiteral("KorisnikX"), QStringLiteral("Novi"));
    admin.DBNavigator1->click(DBNavigator::Post);
    QCOMPARE(countOf(f, QStringLiteral("Administracija"), QStringLiteral("Novi")), QStringLiteral("1"));
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija WHERE KorisnikX = 'Novi' AND (%1)")
                             .arg(Accounts::yesNoFields().join(QStringLiteral(" = 1 OR ")) + QStringLiteral(" = 1"))),
             QStringLiteral("0"));
    QVERIFY(!admin.rightBox(QStringLiteral("VozniAdmin"))->isChecked());
    QVERIFY(!SignIn(*f.dm).findAccount(QStringLiteral("Novi"), QString())); // no password until a reset
}

void tst_UserAdministration::emptyNewRowIsDropped()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    admin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&admin));
    admin.DBGrid1->setFocus();
    admin.DBNavigator1->click(DBNavigator::Insert);
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Insert);
    admin.Button1->setFocus();
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Browse);
    QCOMPARE(f.dm->TAdmin.recordCount(), 3);

    // Typing the new account's name opens the grid's own cell editor: the row stays.
    admin.DBGrid1->setFocus();
    admin.DBNavigator1->click(DBNavigator::Insert);
    QTest::keyClick(admin.DBGrid1, 'N');
    QVERIFY(admin.DBGrid1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ovi"));
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Insert);
    admin.DBNavigator1->click(DBNavigator::Post);
    QCOMPARE(countOf(f, QStringLiteral("Administracija"), QStringLiteral("Novi")), QStringLiteral("1"));
}

void tst_UserAdministration::rightOfAnotherAccountIsWritten()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    f.selectExact(QStringLiteral("Ana"));
    DBCheckBox* box = admin.rightBox(QStringLiteral("UpozServis"));
    QVERIFY(!box->isChecked());
    box->click();
    QVERIFY(f.dm->TAdmin.isEditing());
    bool closed = false;
    connect(&admin, &QDialog::accepted, [&] { closed = true; });
    admin.BitBtn1->click();
    QVERIFY(closed);
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("UpozServis")), QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("VoziloNovo")), QStringLiteral("1"));
}

void tst_UserAdministration::changePassword_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("digest");
    const QString old = Sha256Hex(QStringLiteral("tajna"));
    QTest::newRow("current compared first") << QStringLiteral("TAJNA") << QStringLiteral("a") << QStringLiteral("b")
                                            << QStringLiteral("Wrong current password!") << old;
    QTest::newRow("letter case counts") << QStringLiteral("tajna") << QStringLiteral("Novo") << QStringLiteral("novo")
                                        << QStringLiteral("New passwords dont match!") << old;
    QTest::newRow("empty new password") << QStringLiteral("tajna") << QString() << QString()
                                        << QStringLiteral("Your new password is set.") << EmptyPasswordDigest;
    QTest::newRow("changed") << QStringLiteral("tajna") << QStringLiteral("nova") << QStringLiteral("nova")
                             << QStringLiteral("Your new password is set.") << Sha256Hex(QStringLiteral("nova"));
}

void tst_UserAdministration::changePassword()
{
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QFETCH(QString, digest);
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Ana");
    QVERIFY(FindOwnAccount(*f.dm));
    TFLozinka window(*f.dm);
    window.show();
    window.Edit1->setText(current);
    window.Edit2->setText(newPassword);
    window.Edit3->setText(repeated);
    window.BitBtn2->click();

    QCOMPARE(f.ports.messages.texts(), QStringList{message});
    const bool changed = digest != Sha256Hex(QStringLiteral("tajna"));
    QCOMPARE(f.ports.messages.shown.first().title, changed ? QStringLiteral("Change password") : QStringLiteral("Error"));
    QCOMPARE(window.isVisible(), !changed);
    if (!changed)
        QCOMPARE(window.Edit2->text(), newPassword); // the fields stay as typed
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("Lozinka")), digest);
    SignIn signIn(*f.dm);
    QCOMPARE(signIn.findAccount(QStringLiteral("Ana"), QStringLiteral("tajna")), !changed);
    QCOMPARE(signIn.findAccount(QStringLiteral("Ana"), newPassword), changed);
}

void tst_UserAdministration::changePasswordWindow()
{
    AccountFixture f;
    UserCommands commands(*f.dm, nullptr);
    TFLozinka& window = commands.passwordChangeWindow();
    window.Edit1->setText(QStringLiteral("left over"));
    QString caption;
    QString leftOver;
    QTimer::singleShot(0, [&] {
        caption = window.windowTitle();
        leftOver = window.Edit1->text();
        // The protected account changes its password like any other.
        window.Edit2->setText(QStringLiteral("x1"));
        window.Edit3->setText(QStringLiteral("x1"));
        QTest::keyClick(window.Edit3, Qt::Key_Return);
    });
    commands.Promjenalozinke1Click();
    QCOMPARE(caption, QStringLiteral("Change password: (Administrator)"));
    QCOMPARE(leftOver, QString());
    QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")), Sha256Hex(QStringLiteral("x1")));
    QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("KorisnikX")), QStringLiteral("Administrator"));
}

QTEST_MAIN(tst_UserAdministration)
#include "tst_UserAdministration.moc"
