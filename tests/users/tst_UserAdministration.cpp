/*
 * Drives the user-administration windows through their widgets and through UserCommands, over a
 * fresh AccountFixture in each test. TFAdmin edits the accounts and their rights and shows the
 * login log in DBGrid2. TFLozinka changes the signed-in user's password, and TFPass asks for a
 * password before the administration window opens. Commands such as MVozniAdminClick and
 * Promjenalozinke1Click show their windows modally and return only once those windows close. Those
 * tests therefore queue a zero-delay timer whose lambda runs inside the window's event loop, acts
 * on it and closes it. Results are read back from the database and from the messages the test
 * ports recorded.
 */
#include "controls/DBCheckBox.h"
#include "controls/DBNavigator.h"
#include "controls/DataGrid.h"
#include "users/AccountFixture.h"
#include "users/Accounts.h"
#include "users/SignIn.h"
#include "users/TFAdmin.h"
#include "users/TFLozinka.h"
#include "users/TFPass.h"
#include "users/UserCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Counts one account name's rows in a table, returned as text the way scalar gives it; the name
// goes into the SQL as it stands.
QString countOf(const AccountFixture& f, const QString& table, const QString& name)
{
    return f.db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE KorisnikX = '%2'").arg(table, name));
}
} // namespace

class tst_UserAdministration : public QObject {
    Q_OBJECT
private slots:
    // A test that shows another locale returns to the one the run started in, even when it fails part way.
    void cleanup() { QLocale::setDefault(QLocale::system()); }
    void passwordWindowAsksTheSignedInUser();
    void accountGoneOpensNothing();
    void resetPassword_data();
    void resetPassword();
    void deleteAllKeepsOtherAccountsRecords();
    void newAccountWithOnlyANameHasNoRights();
    void emptyNewRowIsDropped();
    void windowDestroyedWithTheFocusInItsGrid();
    void rightOfAnotherAccountIsWritten();
    void rightsShownInTheirPanels_data();
    void rightsShownInTheirPanels();
    void changePassword_data();
    void changePassword();
    void changePasswordWindow();
    void confirmationOnlyAfterTheWrite_data();
    void confirmationOnlyAfterTheWrite();
    void passwordOutsideTheCodePageRefused_data();
    void passwordOutsideTheCodePageRefused();
    void accountWithoutANameIsRefused();
    void clickThatDropsTheEmptyRowActsOnNoAccount_data();
    void clickThatDropsTheEmptyRowActsOnNoAccount();
    void loginLogTimeColumn_data();
    void loginLogTimeColumn();
};

// Ana is signed in, so the password window must ask for her password rather than the
// administrator's.
void tst_UserAdministration::passwordWindowAsksTheSignedInUser()
{
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Ana");
    UserCommands commands(*f.dm, nullptr);
    TFPass& pass = commands.passWindow();
    bool adminShown = false;
    // Runs once the password window's modal loop has started. Each of three wrong tries leaves the
    // window open and adds one Wrong password! message.
    QTimer::singleShot(0, [&] {
        QCOMPARE(pass.windowTitle(), QStringLiteral("Enter password (Ana)"));
        for (int i = 0; i < 3; ++i) {
            pass.ui.Password->setText(QStringLiteral("wrong"));
            pass.ui.BitBtn1->click();
            QVERIFY(pass.isVisible());
        }
        // This is queued before the right password is clicked, so it runs inside the loop of the
        // administration window that the right password opens. It records that window as shown and
        // closes it, which lets MVozniAdminClick return.
        QTimer::singleShot(0, [&] {
            adminShown = commands.adminWindow().isVisible();
            QVERIFY(!pass.isVisible());
            commands.adminWindow().ui.BitBtn1->click();
        });
        pass.ui.Password->setText(QStringLiteral("tajna"));
        pass.ui.BitBtn1->click();
    });
    commands.MVozniAdminClick();
    QVERIFY(adminShown);
    QVERIFY(!pass.isVisible());
    // Exactly three messages appear, one per wrong try; the right password adds none.
    QCOMPARE(f.ports.messages.texts(), QStringList(3, QStringLiteral("Wrong password!")));
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Enter password"));
    f.ports.messages.markExamined();
}

// The signed-in name has no row, so both commands show the invalid-account message and return
// without a window; nothing in this test would close a modal one.
void tst_UserAdministration::accountGoneOpensNothing()
{
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Gone");
    UserCommands commands(*f.dm, nullptr);
    commands.MVozniAdminClick(); // returns at once: no window opens
    commands.Promjenalozinke1Click();
    QCOMPARE(f.ports.messages.texts(), QStringList(2, QStringLiteral("Your account is no longer valid!")));
    f.ports.messages.markExamined();
}

void tst_UserAdministration::resetPassword_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// A known password is set first, so both answers have something to compare against. The change
// stamp is read after that post, so a No can be checked to write nothing at all.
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
    // TFAdmin is built after the selection, so Button1 resets the protected account, and the
    // answer to its question comes from the queue.
    admin.ui.Button1->click();

    const QString question = QStringLiteral("Are you sure you want to reset (delete) password for selected user? "
                                            "This action is recommended only if user forgot its password.");
    if (answer) {
        QCOMPARE(f.ports.messages.texts(), (QStringList{question, QStringLiteral("Reset complete.")}));
        // A reset stores the empty-password digest, the same digest an accepted empty new password
        // stores.
        QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")), EmptyPasswordDigest);
    } else {
        QCOMPARE(f.ports.messages.texts(), QStringList{question});
        QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")),
                 Sha256Hex(QStringLiteral("staro")));
        QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Vrijeme")), stampBefore);
    }
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Reset password"));
    // Whatever the answer, all of the protected account's rights stay at 1.
    for (const QString& field : Accounts::yesNoFields())
        QCOMPARE(f.stored(QStringLiteral("Administrator"), field), QStringLiteral("1"));
}

// BitBtn2 deletes the login records of the selected account only. The two answers are used in
// order, No for the first click and Yes for the second, and both clicks ask the same question.
void tst_UserAdministration::deleteAllKeepsOtherAccountsRecords()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    f.selectExact(QStringLiteral("Ana"));
    QCOMPARE(admin.ui.DBGrid2->model()->rowCount(), 2);
    f.ports.messages.answers = {false, true};
    admin.ui.BitBtn2->click(); // No: nothing goes
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Ana")), QStringLiteral("2"));
    admin.ui.BitBtn2->click();
    QCOMPARE(f.ports.messages.texts(),
             QStringList(2, QStringLiteral("Are you sure you want to delete all login records?")));
    // The grid empties at once, without reselecting the account.
    QCOMPARE(admin.ui.DBGrid2->model()->rowCount(), 0);
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Ana")), QStringLiteral("0"));
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Administrator")), QStringLiteral("2"));
    // Reselecting shows that Administrator's two records are still there.
    f.selectExact(QStringLiteral("Administrator"));
    QCOMPARE(admin.ui.DBGrid2->model()->rowCount(), 2);
}

void tst_UserAdministration::newAccountWithOnlyANameHasNoRights()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    // The navigator's Insert and Post buttons take the same path as a user's clicks, with only the
    // name set in between.
    admin.ui.DBNavigator1->click(DBNavigator::Insert);
    f.dm->TAdmin.setText(QStringLiteral("KorisnikX"), QStringLiteral("Novi"));
    admin.ui.DBNavigator1->click(DBNavigator::Post);
    QCOMPARE(countOf(f, QStringLiteral("Administracija"), QStringLiteral("Novi")), QStringLiteral("1"));
    // Joining the yes/no field names builds one condition: for fields A and B it reads A = 1 OR B
    // = 1, so a count of 0 means no right of the new row is set.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija WHERE KorisnikX = 'Novi' AND (%1)")
                             .arg(Accounts::yesNoFields().join(QStringLiteral(" = 1 OR ")) + QStringLiteral(" = 1"))),
             QStringLiteral("0"));
    QVERIFY(!admin.rightBox(QStringLiteral("VozniAdmin"))->isChecked());
    QVERIFY(!SignIn(*f.dm).findAccount(QStringLiteral("Novi"), QString())); // no password until a reset
}

// The window must be shown and exposed for focus changes to reach the grid. Moving the focus from
// the grid to Button1 while the inserted row is untouched cancels the row, which leaves Browse and
// the three accounts.
void tst_UserAdministration::emptyNewRowIsDropped()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    admin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&admin));
    admin.ui.DBGrid1->setFocus();
    admin.ui.DBNavigator1->click(DBNavigator::Insert);
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Insert);
    admin.ui.Button1->setFocus();
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Browse);
    QCOMPARE(f.dm->TAdmin.recordCount(), 3);

    // Typing the new account's name opens the grid's own cell editor: the row stays.
    admin.ui.DBGrid1->setFocus();
    admin.ui.DBNavigator1->click(DBNavigator::Insert);
    // A letter typed in the grid opens a cell editor that takes the letter, and the rest is typed
    // into that editor, which now has the focus.
    QTest::keyClick(admin.ui.DBGrid1, 'N');
    QVERIFY(admin.ui.DBGrid1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ovi"));
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Insert);
    // Post then stores the new account under the typed name.
    admin.ui.DBNavigator1->click(DBNavigator::Post);
    QCOMPARE(countOf(f, QStringLiteral("Administracija"), QStringLiteral("Novi")), QStringLiteral("1"));
}

// Destroying the window destroys its grid, which moves the focus while the
// window is no longer whole: the focus watch must be gone by then (the
// sanitizer build reports a member access on the half-destroyed window).
void tst_UserAdministration::windowDestroyedWithTheFocusInItsGrid()
{
    AccountFixture f;
    // A second window with a line edit gives the focus somewhere to go once the administration
    // window is gone.
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    // The window is created on the heap so it can be deleted while its grid has the focus and
    // TAdmin is in Insert.
    auto* admin = new TFAdmin(*f.dm);
    admin->show();
    QVERIFY(QTest::qWaitForWindowExposed(admin));
    QApplication::setActiveWindow(admin);
    admin->ui.DBGrid1->setFocus();
    QVERIFY(admin->ui.DBGrid1->hasFocus());
    admin->ui.DBNavigator1->click(DBNavigator::Insert);
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Insert);
    delete admin;
    // The other window still works with the focus, and the table object is whole.
    QApplication::setActiveWindow(&other);
    edit->setFocus();
    // TAdmin outlives the window and still answers, and moving to the first record leaves it in
    // Browse.
    QVERIFY(f.dm->TAdmin.recordCount() >= 3);
    f.dm->TAdmin.first();
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Browse);
}

// Clicking a right's box on another account puts TAdmin into editing. BitBtn1 accepts the dialog
// and stores the held edit with it, while Ana's existing right VoziloNovo stays 1.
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
    admin.ui.BitBtn1->click();
    QVERIFY(closed);
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("UpozServis")), QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("VoziloNovo")), QStringLiteral("1"));
}

// Each row names a right's field, the caption of its box, the title of its group box and its grid
// cell. The last four rights have no box at all.
void tst_UserAdministration::rightsShownInTheirPanels_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption"); // empty: the right has no check box
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    const QString rw = QStringLiteral("Access privileges (read/write)");
    const QString search = QStringLiteral("Access privileges (search)");
    const QString warnings = QStringLiteral("Access privileges (warnings)");
    const struct {
        const char* field;
        const char* caption;
        QString panel;
        int row, column;
    } rows[] = {
        {"VozniAdmin", "User administration", rw, 0, 0},
        {"VoziloNovo", "Add new vehicle", rw, 1, 0},
        {"VoziloBrisi", "Delete vehicle", rw, 2, 0},
        {"VoziloOsnovno", "Modify basic vehicle info", rw, 3, 0},
        {"VoziloDetaljno", "Modify detail vehicle info", rw, 4, 0},
        {"VoziloPrint", "PDF export", rw, 5, 0},
        {"PretKorisnik", "Vehicle user", search, 0, 0},
        {"PretSasija", "VIN", search, 0, 1},
        {"PretOsiguranje", "Insurance policy", search, 1, 0},
        {"PretUgovor", "Contract", search, 1, 1},
        {"PretRegistracija", "License plates", search, 2, 0},
        {"UpozOsiguranje", "Insurance policy expiration", warnings, 0, 0},
        {"UpozAparat", "Fire extinguisher expiration", warnings, 1, 0},
        {"UpozRegistracija", "MOT test expiration", warnings, 2, 0},
        {"UpozServis", "Annual maintenance", warnings, 3, 0},
        {"VoziloWord", "", {}, 0, 0},
        {"PretINA", "", {}, 0, 0},
        {"PretSifra", "", {}, 0, 0},
        {"PretETC", "", {}, 0, 0},
    };
    // One data row is made per right, named after its field.
    for (const auto& r : rows)
        QTest::newRow(r.field) << QString::fromLatin1(r.field) << QString::fromLatin1(r.caption) << r.panel << r.row
                               << r.column;
}

void tst_UserAdministration::rightsShownInTheirPanels()
{
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, panel);
    QFETCH(int, row);
    QFETCH(int, column);
    AccountFixture f;
    TFAdmin admin(*f.dm);
    // rightBox finds a right's box. For rights without one it returns null, and no child with the
    // C-prefixed name exists either.
    DBCheckBox* box = admin.rightBox(field);
    if (caption.isEmpty()) {
        QVERIFY(!box);
        QVERIFY(!admin.findChild<DBCheckBox*>(QStringLiteral("C") + field));
        return;
    }
    QVERIFY(box);
    QCOMPARE(box->objectName(), QStringLiteral("C") + field);
    QCOMPARE(box->text(), caption);
    // Only the box for user administration is bold.
    QCOMPARE(box->font().bold(), field == QStringLiteral("VozniAdmin"));
    auto* group = qobject_cast<QGroupBox*>(box->parentWidget());
    QVERIFY(group);
    QCOMPARE(group->title(), panel);
    const int at = group->layout()->indexOf(box);
    // When the group's layout is not a grid, the box's index in it stands for the row and the
    // column stays 0; a vertical layout with the box at index 3 gives row 3, column 0.
    int r = at, c = 0, rowSpan = 0, columnSpan = 0;
    if (auto* grid = qobject_cast<QGridLayout*>(group->layout()))
        grid->getItemPosition(at, &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    // Ticking the box edits the right's own field of the current account.
    f.selectExact(QStringLiteral("Ana"));
    const bool before = f.dm->TAdmin.boolean(field);
    box->click();
    QCOMPARE(f.dm->TAdmin.boolean(field), !before);
}

// Each row holds the current password typed, the new one twice, the one message expected, and the
// digest expected in Ana's row afterwards. Together the rows show that the current password is
// checked before the two new ones, that both comparisons heed letter case, and that an empty new
// password is accepted.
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
    // FindOwnAccount must succeed before the window is built, so TAdmin is on Ana's row.
    QVERIFY(FindOwnAccount(*f.dm));
    TFLozinka window(*f.dm);
    window.show();
    window.ui.Edit1->setText(current);
    window.ui.Edit2->setText(newPassword);
    window.ui.Edit3->setText(repeated);
    window.ui.BitBtn2->click();

    QCOMPARE(f.ports.messages.texts(), QStringList{message});
    // A stored digest other than the old one marks a row where the change went through; the
    // empty-new-password row counts as changed.
    const bool changed = digest != Sha256Hex(QStringLiteral("tajna"));
    QCOMPARE(f.ports.messages.shown.first().title,
             changed ? QStringLiteral("Change password") : QStringLiteral("Error"));
    f.ports.messages.markExamined();
    // The window closes only on success; after a refusal it stays open with what was typed.
    QCOMPARE(window.isVisible(), !changed);
    if (!changed)
        QCOMPARE(window.ui.Edit2->text(), newPassword); // the fields stay as typed
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("Lozinka")), digest);
    // Signing in afterwards checks both ways. The old password works only if nothing changed, and
    // the new one (empty text in the empty row) works only if it did.
    SignIn signIn(*f.dm);
    QCOMPARE(signIn.findAccount(QStringLiteral("Ana"), QStringLiteral("tajna")), !changed);
    QCOMPARE(signIn.findAccount(QStringLiteral("Ana"), newPassword), changed);
}

void tst_UserAdministration::changePasswordWindow()
{
    AccountFixture f;
    UserCommands commands(*f.dm, nullptr);
    // Text put in the window before it opens is gone once it shows, so the window clears its
    // fields each time it opens.
    TFLozinka& window = commands.passwordChangeWindow();
    window.ui.Edit1->setText(QStringLiteral("left over"));
    QString caption;
    QString leftOver;
    // Runs inside the modal loop of Promjenalozinke1Click. The current-password field is left
    // empty, which matches Administrator's empty password, and Return in the repeat field submits.
    QTimer::singleShot(0, [&] {
        caption = window.windowTitle();
        leftOver = window.ui.Edit1->text();
        // The protected account changes its password like any other.
        window.ui.Edit2->setText(QStringLiteral("x1"));
        window.ui.Edit3->setText(QStringLiteral("x1"));
        QTest::keyClick(window.ui.Edit3, Qt::Key_Return);
    });
    commands.Promjenalozinke1Click();
    // The caption carries the signed-in user's name in parentheses, and the protected account
    // keeps its name while its password changes.
    QCOMPARE(caption, QStringLiteral("Change password: (Administrator)"));
    QCOMPARE(leftOver, QString());
    QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")), Sha256Hex(QStringLiteral("x1")));
    QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("KorisnikX")), QStringLiteral("Administrator"));
}

// Three ways the write of Ana's password can fail after she was found: another statement changed
// her row, deleted it, or a trigger aborts every update of the table. Each case is run for the
// reset and for the change; reported is the title of the error message expected before the
// no-change notice.
void tst_UserAdministration::confirmationOnlyAfterTheWrite_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("reported");
    const QString changed = QStringLiteral("UPDATE Administracija SET VoziloPrint = 1 WHERE KorisnikX = 'Ana'");
    const QString deleted = QStringLiteral("DELETE FROM Administracija WHERE KorisnikX = 'Ana'");
    const QString refused = QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Administracija"
                                           " BEGIN SELECT RAISE(ABORT, 'accounts are read-only here'); END");
    for (const bool reset : {true, false}) {
        const char* command = reset ? "reset" : "change";
        // addRow fills in the format, giving names such as reset, changed elsewhere.
        QTest::addRow("%s, changed elsewhere", command) << reset << changed << QStringLiteral("Error saving record!");
        QTest::addRow("%s, deleted elsewhere", command) << reset << deleted << QStringLiteral("Error deleting record");
        QTest::addRow("%s, refused by the database", command) << reset << refused << QStringLiteral("Error");
    }
}

// A password write that fails is reported, then told as no change; the
// confirmation is never shown and no unwritten digest is left behind.
void tst_UserAdministration::confirmationOnlyAfterTheWrite()
{
    QFETCH(bool, reset);
    QFETCH(QString, elsewhere);
    QFETCH(QString, reported);
    AccountFixture f;
    const QString old = Sha256Hex(QStringLiteral("tajna"));
    f.dm->SignedInUser = QStringLiteral("Ana");
    QVERIFY(FindOwnAccount(*f.dm));
    // The outside change comes after FindOwnAccount, so the dataset still holds Ana's row as it
    // was read.
    f.db.exec(elsewhere);

    TFAdmin admin(*f.dm);
    TFLozinka window(*f.dm);
    // The reset answers Yes to its question, and TFAdmin was built with TAdmin on Ana, so the
    // reset targets her password. The change path types the right current password and a matching
    // new one.
    if (reset) {
        f.ports.messages.answers = {true};
        admin.ui.Button1->click();
    } else {
        window.show();
        window.ui.Edit1->setText(QStringLiteral("tajna"));
        window.ui.Edit2->setText(QStringLiteral("nova"));
        window.ui.Edit3->setText(QStringLiteral("nova"));
        window.ui.BitBtn2->click();
        // The change window closes even though the write fails.
        QVERIFY(!window.isVisible());
    }
    const QString title = reset ? QStringLiteral("Reset password") : QStringLiteral("Change password");
    const QList<ShownMessage>& shown = f.ports.messages.shown;
    // The reset shows three messages: its question, the error and the notice. The change shows
    // only the last two.
    QCOMPARE(shown.size(), reset ? 3 : 2);
    QCOMPARE(shown.at(shown.size() - 2).title, reported);
    QCOMPARE(shown.last().text, QStringLiteral("The password was not changed."));
    QCOMPARE(shown.last().title, title);
    QVERIFY(!f.ports.messages.texts().contains(QStringLiteral("Reset complete.")));
    QVERIFY(!f.ports.messages.texts().contains(QStringLiteral("Your new password is set.")));
    f.ports.messages.markExamined();

    // No edit is left held on the table. Ana's stored password is either gone with a deleted row
    // (an empty result) or still the old digest.
    QVERIFY(!f.dm->TAdmin.hasHeldEdits());
    const QString stored = f.stored(QStringLiteral("Ana"), QStringLiteral("Lozinka"));
    QVERIFY(stored.isEmpty() || stored == old);
    // A later write of the accounts table does not store the digest after all.
    f.db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
    // Posting another account after the trigger is dropped must not carry the failed digest along,
    // so Ana's password stays as it was read just before.
    f.selectExact(QStringLiteral("administrator"));
    f.dm->TAdmin.edit();
    f.dm->TAdmin.setBoolean(QStringLiteral("UpozServis"), true);
    f.dm->TAdmin.post();
    QCOMPARE(f.stored(QStringLiteral("administrator"), QStringLiteral("UpozServis")), QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("Lozinka")), stored);
}

void tst_UserAdministration::passwordOutsideTheCodePageRefused_data()
{
    // Each row gives a new password and the refused characters the message should list. They are
    // separated by single spaces, and each is listed once even when typed twice; an empty list
    // means the password is accepted.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refused");
    // clang-format off
    QTest::newRow("cyrillic") << QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c") << QStringLiteral("\u043f \u0430 \u0440 \u043e \u043b \u044c");
    QTest::newRow("greek among latin") << QStringLiteral("ab\u03a9\u03a9c") << QStringLiteral("\u03a9");
    // A character outside the basic plane is refused as one character, not as two halves.
    QTest::newRow("outside the basic plane") << QStringLiteral("x\U0001F600") << QStringLiteral("\U0001F600");
    QTest::newRow("central european") << QStringLiteral("\u010d\u0107\u0111\u0161\u017e \u00e4\u20ac!") << QString();
    // clang-format on
}

void tst_UserAdministration::passwordOutsideTheCodePageRefused()
{
    QFETCH(QString, password);
    QFETCH(QString, refused);
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Ana");
    QVERIFY(FindOwnAccount(*f.dm));
    TFLozinka window(*f.dm);
    window.show();
    window.ui.Edit1->setText(QStringLiteral("tajna"));
    window.ui.Edit2->setText(password);
    window.ui.Edit3->setText(password);
    window.ui.BitBtn2->click();

    // value(0) gives an empty string when no message was shown, so the comparisons below fail
    // instead of reading past the list.
    const QString message = f.ports.messages.texts().value(0);
    if (refused.isEmpty()) {
        QCOMPARE(message, QStringLiteral("Your new password is set."));
        QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("Lozinka")), Sha256Hex(password));
        return;
    }
    QCOMPARE(f.ports.messages.shown.size(), 1);
    QCOMPARE(f.ports.messages.shown.first().kind, ShownMessage::Kind::Error);
    // The message starts with the refused characters and a line break, then names the code page
    // and the plain letter and digit ranges.
    QVERIFY2(message.startsWith(QStringLiteral("The new password cannot contain these characters: ") + refused
                                + QLatin1Char('\n')),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Windows-1250")) && message.contains(QStringLiteral("A-Z, a-z, 0-9")),
             qPrintable(message));
    f.ports.messages.markExamined();
    // A refused password keeps the window open and leaves Ana's old digest in place.
    QVERIFY(window.isVisible());
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("Lozinka")), Sha256Hex(QStringLiteral("tajna")));
}

// Insert, type a name, Enter, then F2, erase the name, Enter: the row is
// refused with a message and stays in editing; the other accounts still save.
void tst_UserAdministration::accountWithoutANameIsRefused()
{
    AccountFixture f;
    TFAdmin admin(*f.dm);
    admin.show();
    QVERIFY(QTest::qWaitForWindowActive(&admin));
    admin.ui.DBGrid1->setFocus();
    // Enter closes the cell's editor (once it has handled the key), and Enter in the grid posts the row.
    const auto enter = [&] {
        if (QApplication::focusWidget() != admin.ui.DBGrid1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), admin.ui.DBGrid1);
        QTest::keyClick(admin.ui.DBGrid1, Qt::Key_Return);
    };
    // Insert in the grid adds a row, and the typed x opens its editor with that letter; the first
    // enter posts it as account x.
    QTest::keyClick(admin.ui.DBGrid1, Qt::Key_Insert);
    QTest::keyClick(admin.ui.DBGrid1, 'x');
    enter();
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Browse);
    QCOMPARE(countOf(f, QStringLiteral("Administracija"), QStringLiteral("x")), QStringLiteral("1"));

    QTest::keyClick(admin.ui.DBGrid1, Qt::Key_F2);
    QVERIFY(admin.ui.DBGrid1->isAncestorOf(QApplication::focusWidget()));
    // F2 edits the current cell, and select-all plus Backspace leave the name empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    try {
        enter();
    } catch (const AbortAction&) {
        // The refusal ends the key's handling; the application's event guard stops it there.
    }

    QCOMPARE(f.ports.messages.texts(), QStringList{QStringLiteral("The user name cannot be empty!")});
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Cannot save user"));
    QCOMPARE(f.ports.messages.shown.first().kind, ShownMessage::Kind::Error);
    f.ports.messages.markExamined();
    // The refused row stays in Edit and is not written: x is still stored, and there are four
    // accounts.
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Edit);
    QCOMPARE(countOf(f, QStringLiteral("Administracija"), QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija")), QStringLiteral("4"));

    // Escape gives the row its name back; a right of another account then saves.
    QTest::keyClick(admin.ui.DBGrid1, Qt::Key_Escape);
    QCOMPARE(f.dm->TAdmin.text(QStringLiteral("KorisnikX")), QStringLiteral("x"));
    f.selectExact(QStringLiteral("Ana"));
    admin.rightBox(QStringLiteral("UpozAparat"))->click();
    admin.ui.BitBtn1->click();
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("UpozAparat")), QStringLiteral("1"));
    // Saving Ana's right shows no message beyond the one refusal.
    QCOMPARE(f.ports.messages.shown.size(), 1);
}

void tst_UserAdministration::clickThatDropsTheEmptyRowActsOnNoAccount_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("right") << QStringLiteral("CVoziloNovo");
    QTest::newRow("reset password") << QStringLiteral("Button1");
    QTest::newRow("delete all") << QStringLiteral("BitBtn2");
}

// Ana selected, Insert, then a click on a control of the account: the empty
// row goes, and the click acts on nobody. The next click is the user's own.
void tst_UserAdministration::clickThatDropsTheEmptyRowActsOnNoAccount()
{
    QFETCH(QString, control);
    AccountFixture f;
    TFAdmin admin(*f.dm);
    admin.show();
    QVERIFY(QTest::qWaitForWindowActive(&admin));
    f.selectExact(QStringLiteral("Ana"));
    admin.ui.DBGrid1->setFocus();
    QTest::keyClick(admin.ui.DBGrid1, Qt::Key_Insert);
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Insert);
    // The control is found by object name: CVoziloNovo is a right's box, Button1 resets the
    // password and BitBtn2 deletes all login records.
    auto* target = admin.findChild<QAbstractButton*>(control);
    QVERIFY(target);

    // This click moves the focus out of the grid, which drops the empty row and lands back on Ana.
    // The click itself changes nothing: no question appears, Ana keeps VoziloNovo and her two
    // login records, and the box is not left pressed.
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(f.dm->TAdmin.state(), Dataset::State::Browse);
    QCOMPARE(f.dm->TAdmin.text(QStringLiteral("KorisnikX")), QStringLiteral("Ana"));
    QVERIFY(f.ports.messages.shown.isEmpty());
    QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("VoziloNovo")), QStringLiteral("1"));
    QCOMPARE(countOf(f, QStringLiteral("AdminLog"), QStringLiteral("Ana")), QStringLiteral("2"));
    QVERIFY(!admin.rightBox(QStringLiteral("VoziloNovo"))->isDown());

    QTest::qWait(20);
    f.ports.messages.answers = {true};
    // The second click does act. The right's box clears VoziloNovo once BitBtn1 stores it, and the
    // two buttons first ask their question, which the queue answers Yes.
    QTest::mouseClick(target, Qt::LeftButton);
    if (control == QStringLiteral("CVoziloNovo")) {
        admin.ui.BitBtn1->click();
        QCOMPARE(f.stored(QStringLiteral("Ana"), QStringLiteral("VoziloNovo")), QStringLiteral("0"));
    } else {
        QCOMPARE(f.ports.messages.shown.first().kind, ShownMessage::Kind::Question);
    }
}

void tst_UserAdministration::loginLogTimeColumn_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("latest");
    // Each row gives the text expected for Administrator's later login under one locale, as date
    // and time with seconds.
    QTest::newRow("C") << QLocale::c() << QStringLiteral("4 Mar 2024 09:00:00");
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << QStringLiteral("3/4/2024 9:00:00 AM");
    QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << QStringLiteral("04.03.2024 09:00:00");
    QTest::newRow("hr_HR") << QLocale(QStringLiteral("hr_HR")) << QStringLiteral("04. 03. 2024. 09:00:00");
}

void tst_UserAdministration::loginLogTimeColumn()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, latest);
    // The current default locale is captured first. The row's locale is set before the fixture and
    // window exist, so the log model formats with it, and restored before the comparison so a
    // failure does not carry it into the next rows.
    const QLocale before;
    QLocale::setDefault(locale);
    AccountFixture f;
    TFAdmin admin(*f.dm);
    f.selectExact(QStringLiteral("Administrator"));
    const QAbstractItemModel* log = admin.ui.DBGrid2->model();
    // The last row of the log grid holds the later of Administrator's two logins, 2024-03-04
    // 09:00.
    const QString shown = log->data(log->index(log->rowCount() - 1, 0)).toString();
    QLocale::setDefault(before);
    QCOMPARE(shown, latest);
}

// Widgets are shown and focused, so the test needs a full QApplication.
QTEST_MAIN(tst_UserAdministration)
#include "tst_UserAdministration.moc"
