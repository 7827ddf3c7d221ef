/*
 * Tests the rules that AccountRules installs on the accounts table, against AccountFixture's three
 * accounts and four login records. Each test builds a fresh fixture, changes TAdmin through edit,
 * setText, post or remove, then reads the stored row back with plain SQL through stored or scalar,
 * so it sees what reached the database rather than what the dataset holds. Questions are answered
 * in order from the answers list of the test ports, and the texts and titles of the messages shown
 * are compared afterwards. Tests that leave messages call markExamined once they have checked
 * them.
 */
#include "data/Schema.h"
#include "users/AccountFixture.h"
#include "users/Accounts.h"

#include <QTest>

class tst_Accounts : public QObject {
    Q_OBJECT
private slots:
    void accountsTableColumns();
    void administratorKeepsNameAndEveryRight();
    void administratorPasswordCanChange();
    void otherCaseAdministratorIsOrdinary();
    void deleteAsksAndRefusesAdministrator_data();
    void deleteAsksAndRefusesAdministrator();
    void deleteOrdinaryAccountKeepsItsLoginHistory();
    void newAccountAfterEditingAdministratorKeepsItsOwnValues();
    void findOwnAccount();
    void loginLogFollowsSelectedAccount();
};

// The column list is compared in full, so adding or moving a column fails here. The Boolean
// columns are collected in schema order, so Accounts::yesNoFields must name them in that same
// order, not just the same set.
void tst_Accounts::accountsTableColumns()
{
    // The order of the file's columns, which existing files hold: VoziloWord follows the change stamp.
    const QStringList expected =
        QStringLiteral(
            "KorisnikX Lozinka VozniAdmin VoziloNovo VoziloBrisi VoziloOsnovno VoziloDetaljno VoziloPrint PretINA "
            "PretKorisnik PretSifra PretOsiguranje PretETC PretRegistracija PretSasija PretUgovor UpozOsiguranje "
            "UpozAparat UpozRegistracija UpozServis Korisnik Vrijeme VoziloWord")
            .split(QLatin1Char(' '));
    const TableDef& accounts = Schema::table(QStringLiteral("Administracija"));
    QStringList columns, yesNo;
    for (const FieldDef& field : accounts.fields) {
        columns << field.name;
        if (field.type == FieldType::Boolean)
            yesNo << field.name;
    }
    QCOMPARE(columns, expected);
    QCOMPARE(yesNo, Accounts::yesNoFields());
}

// Renaming the protected account, unticking a right and clearing two rights to null are all posted
// without any message. The post writes the row back with its name and every yes/no field set to 1,
// and it still stamps Korisnik with the signed-in user and Vrijeme with a time.
void tst_Accounts::administratorKeepsNameAndEveryRight()
{
    AccountFixture f;
    Dataset& t = f.dm->TAdmin;
    f.selectExact(QStringLiteral("Administrator"));
    t.edit();
    t.setText(QStringLiteral("KorisnikX"), QStringLiteral("Boss"));
    t.setBoolean(QStringLiteral("VoziloBrisi"), false);
    t.clearField(QStringLiteral("UpozServis"));
    t.clearField(QStringLiteral("PretETC"));
    t.post();

    QCOMPARE(t.text(QStringLiteral("KorisnikX")), QStringLiteral("Administrator"));
    // The zero count shows the new name never reached the table.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija WHERE KorisnikX = 'Boss'")),
             QStringLiteral("0"));
    for (const QString& field : Accounts::yesNoFields())
        QVERIFY2(f.stored(QStringLiteral("Administrator"), field) == QStringLiteral("1"), qPrintable(field));
    QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Korisnik")), QStringLiteral("Administrator"));
    QVERIFY(!f.stored(QStringLiteral("Administrator"), QStringLiteral("Vrijeme")).isEmpty());
    QVERIFY(f.ports.messages.shown.isEmpty());
}

// Unlike its name and rights, the protected account's password is stored as it was set.
void tst_Accounts::administratorPasswordCanChange()
{
    AccountFixture f;
    Dataset& t = f.dm->TAdmin;
    f.selectExact(QStringLiteral("Administrator"));
    t.edit();
    t.setText(QStringLiteral("Lozinka"), Sha256Hex(QStringLiteral("novo")));
    t.post();
    QCOMPARE(f.stored(QStringLiteral("Administrator"), QStringLiteral("Lozinka")), Sha256Hex(QStringLiteral("novo")));
}

// Only the exact name "Administrator" is protected. The lower-case account is renamed, gets a
// right, and keeps VozniAdmin empty, where the protected account would have every right forced to
// 1.
void tst_Accounts::otherCaseAdministratorIsOrdinary()
{
    AccountFixture f;
    Dataset& t = f.dm->TAdmin;
    f.selectExact(QStringLiteral("administrator"));
    t.edit();
    t.setText(QStringLiteral("KorisnikX"), QStringLiteral("Marko"));
    t.setBoolean(QStringLiteral("VoziloPrint"), true);
    t.post();
    QCOMPARE(f.stored(QStringLiteral("Marko"), QStringLiteral("VoziloPrint")), QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("Marko"), QStringLiteral("VozniAdmin")), QString());
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija WHERE KorisnikX = 'administrator'")),
             QStringLiteral("0"));
}

// There is one row per answer to the delete question. No leaves the question alone, and Yes adds
// the refusal, so the refusal comes only after the user agreed.
void tst_Accounts::deleteAsksAndRefusesAdministrator_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    const QString question = QStringLiteral("Are you sure you want to delete this user?");
    // clang-format off
    QTest::newRow("no") << false << QStringList{question};
    QTest::newRow("yes") << true << QStringList{question, QStringLiteral("User account \"Administrator\" cannot be deleted!")};
    // clang-format on
}

void tst_Accounts::deleteAsksAndRefusesAdministrator()
{
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    AccountFixture f;
    f.ports.messages.answers = {answer};
    f.selectExact(QStringLiteral("Administrator"));
    // Both answers end the delete with AbortAction; reaching QFAIL means remove returned normally.
    try {
        f.dm->TAdmin.remove();
        QFAIL("the delete went on");
    } catch (const AbortAction&) {
    }
    QCOMPARE(f.ports.messages.texts(), messages);
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Delete user"));
    if (answer)
        QCOMPARE(f.ports.messages.shown.last().title, QStringLiteral("Cannot delete user"));
    f.ports.messages.markExamined();
    // Neither the dataset nor the table loses a row.
    QCOMPARE(f.dm->TAdmin.recordCount(), 3);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija")), QStringLiteral("3"));
}

// Deleting an ordinary account after answering Yes removes its row but not its two AdminLog rows,
// so the login table is not cleared along with the account.
void tst_Accounts::deleteOrdinaryAccountKeepsItsLoginHistory()
{
    AccountFixture f;
    f.ports.messages.answers = {true};
    f.selectExact(QStringLiteral("Ana"));
    f.dm->TAdmin.remove();
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija WHERE KorisnikX = 'Ana'")),
             QStringLiteral("0"));
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM AdminLog WHERE KorisnikX = 'Ana'")), QStringLiteral("2"));
}

// The protected account is edited and posted first, so any values the rules set on it could carry
// into the appended row. The new row must still have no right stored as 1 (null or 0 both pass),
// and it is stamped with the signed-in Administrator.
void tst_Accounts::newAccountAfterEditingAdministratorKeepsItsOwnValues()
{
    AccountFixture f;
    Dataset& t = f.dm->TAdmin;
    f.selectExact(QStringLiteral("Administrator"));
    t.edit();
    t.post();
    t.append();
    t.setText(QStringLiteral("KorisnikX"), QStringLiteral("Novi"));
    t.post();
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Administracija WHERE KorisnikX = 'Novi'")),
             QStringLiteral("1"));
    for (const QString& field : Accounts::yesNoFields())
        QVERIFY2(f.stored(QStringLiteral("Novi"), field) != QStringLiteral("1"), qPrintable(field));
    QCOMPARE(f.stored(QStringLiteral("Novi"), QStringLiteral("Korisnik")), QStringLiteral("Administrator"));
}

// FindOwnAccount moves TAdmin from the lower-case account to the row of SignedInUser and reports
// success.
void tst_Accounts::findOwnAccount()
{
    AccountFixture f;
    f.dm->SignedInUser = QStringLiteral("Ana");
    f.selectExact(QStringLiteral("administrator"));
    QVERIFY(FindOwnAccount(*f.dm));
    QCOMPARE(f.dm->TAdmin.text(QStringLiteral("KorisnikX")), QStringLiteral("Ana"));

    // Renamed since sign-in: the own account is gone until the next start.
    f.dm->TAdmin.edit();
    f.dm->TAdmin.setText(QStringLiteral("KorisnikX"), QStringLiteral("Ana2"));
    f.dm->TAdmin.post();
    // After the rename no row holds the signed-in name, so it returns false and shows a single
    // warning.
    QVERIFY(!FindOwnAccount(*f.dm));
    QCOMPARE(f.ports.messages.texts(), QStringList{QStringLiteral("Your account is no longer valid!")});
    QCOMPARE(f.ports.messages.shown.first().title, QStringLiteral("Change password"));
    QCOMPARE(f.ports.messages.shown.first().kind, ShownMessage::Kind::Warning);
    f.ports.messages.markExamined();
}

// The log dataset follows the selected account. Each selection shows only that account's rows,
// with its latest login as the current record (2024-05-06 for Ana, 2024-03-04 for Administrator).
void tst_Accounts::loginLogFollowsSelectedAccount()
{
    AccountFixture f;
    f.selectExact(QStringLiteral("Ana"));
    QCOMPARE(f.dm->TAdminLog.recordCount(), 2);
    QCOMPARE(f.dm->TAdminLog.dateTime(QStringLiteral("Datum")).date(), QDate(2024, 5, 6));
    f.selectExact(QStringLiteral("Administrator"));
    QCOMPARE(f.dm->TAdminLog.recordCount(), 2);
    QCOMPARE(f.dm->TAdminLog.dateTime(QStringLiteral("Datum")).date(), QDate(2024, 3, 4));
    // The lower-case account shows none of Administrator's two rows, so the link between the
    // tables compares names with their letter case.
    f.selectExact(QStringLiteral("administrator"));
    QCOMPARE(f.dm->TAdminLog.recordCount(), 0);
}

QTEST_GUILESS_MAIN(tst_Accounts)
#include "tst_Accounts.moc"
