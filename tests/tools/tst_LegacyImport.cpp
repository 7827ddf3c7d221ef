// Import of an office's Jet 4 file: every value of the fixture arrives exactly,
// damaged and foreign files fail with no target left, deleted, moved and
// orphaned rows are handled as the format and the office expect.

#include "data/DatabaseFile.h"
#include "data/Schema.h"
#include "data/TDM1.h"
#include "support/TestPorts.h"
#include "tools/import/JetDecode.h"
#include "tools/import/LegacyFile.h"
#include "tools/import/LegacyImport.h"
#include "users/SignIn.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>

#include <cstring>
#include <map>

namespace {

// The fixture directory comes from the build through the macro LEGACY_FIXTURE_DIR. The source file
// and its expected values both live there.
const QString FixtureDir = QStringLiteral(LEGACY_FIXTURE_DIR);
const QString Fixture = FixtureDir + QStringLiteral("/garvik-legacy.dbfx");
// Every offset below is a page number times this size plus a position inside the page, so the
// fixture is handled as a flat run of 4096-byte pages.
constexpr int PageSize = 4096;

quint32 le32(const QByteArray& b, int at)
{
    // Reads four bytes little-endian by folding from the highest byte down: bytes 01 02 03 04 at
    // positions at..at+3 give 0x04030201.
    quint32 n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | quint8(b.at(at + i));
    return n;
}
// Two bytes little-endian: bytes 34 12 give 0x1234.
quint16 le16(const QByteArray& b, int at) { return quint16(quint8(b.at(at)) | (quint8(b.at(at + 1)) << 8)); }
void put16(QByteArray& b, int at, quint16 v)
{
    // Writes the low byte first, the inverse of le16, so a flag or'ed into a value read with le16
    // lands back in the same two bytes.
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, int at, quint32 v)
{
    // Writes the four bytes of v lowest first, so le32 of the result gives back v.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

QByteArray fixtureBytes()
{
    QFile f(Fixture);
    // qFatal stops the whole run, because none of the tests that read the fixture can run without
    // it.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(Fixture));
    return f.readAll();
}

QJsonObject expected()
{
    QFile f(FixtureDir + QStringLiteral("/garvik-legacy.expected.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("expected values missing");
    // The object holds a "tables" object of row arrays per table and an
    // "ole_objects_not_plain_bmp" list of pictures that arrive unwrapped.
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The pages of one table in a Jet 4 file, found the way the format links them:
// data pages name their table's definition page, whose row count sits at byte 16.
struct JetTable {
    // Stays -1 when no definition page holds the field name.
    int definition = -1;
    QList<int> dataPages; // in file order, which is the order of a table scan here
};

JetTable jetTable(const QByteArray& file, const QString& uniqueField)
{
    // The field name as raw UTF-16 code units in memory order. On a little-endian host these match
    // the bytes a definition page stores, so a plain byte search finds the name.
    const QByteArray name = QByteArray(reinterpret_cast<const char*>(uniqueField.utf16()), uniqueField.size() * 2);
    const int pages = int(file.size() / PageSize);
    // Collects every page that some data page (type byte 1) names at byte 4 as its owner. Only
    // such a page can be the first page of a definition.
    QSet<int> owners;
    for (int p = 0; p < pages; ++p)
        if (file.at(p * PageSize) == 1)
            owners.insert(int(le32(file, p * PageSize + 4)));
    JetTable t;
    // Takes the first definition page (type byte 2) whose bytes hold the name. The loop stops once
    // definition is set.
    for (int p = 0; p < pages && t.definition < 0; ++p) {
        if (file.at(p * PageSize) != 2 || !file.mid(p * PageSize, PageSize).contains(name))
            continue;
        int first = p; // a long definition continues on further pages: walk back to its first
        // Steps back to the definition page that names the current one at byte 4, until it reaches
        // a page that data pages own. The guard caps this at eight steps, so a chain that never
        // reaches an owned page cannot loop forever.
        for (int guard = 0; !owners.contains(first) && guard < 8; ++guard)
            for (int q = 0; q < pages; ++q)
                if (file.at(q * PageSize) == 2 && int(le32(file, q * PageSize + 4)) == first) {
                    first = q;
                    break;
                }
        t.definition = first;
    }
    // Data pages are collected in ascending page number, so dataPages[0] is the lowest-numbered
    // page of the table.
    for (int p = 0; p < pages; ++p)
        if (file.at(p * PageSize) == 1 && int(le32(file, p * PageSize + 4)) == t.definition)
            t.dataPages << p;
    return t;
}

// Slot entries are two bytes each, starting at byte 0x0e of the page: slot 2 of page 3 sits at
// 3*4096 + 14 + 4 = 12306.
int slotOffset(int page, int slot) { return page * PageSize + 0x0e + 2 * slot; }

// Marks a row deleted as the database does: its bytes stay, its slot is flagged, the table counts one row less.
void deleteRow(QByteArray& file, const JetTable& t, int page, int slot)
{
    // Or-ing in 0x8000 sets only the deleted flag and leaves the row's offset in the low bits as
    // it was.
    put16(file, slotOffset(page, slot), le16(file, slotOffset(page, slot)) | 0x8000);
    // The row count at byte 16 of the definition page is lowered so the file agrees with one row
    // fewer.
    put32(file, t.definition * PageSize + 16, le32(file, t.definition * PageSize + 16) - 1);
}

// Moves the row of (toPage, toSlot) into the place of (fromPage, fromSlot) as the database does
// when a row outgrows its page: the old slot keeps only a pointer, the new place is hidden from scans.
// The row that stood at the old slot is gone; the table counts one row less.
void moveRow(QByteArray& file, const JetTable& t, int fromPage, int fromSlot, int toPage, int toSlot, bool hideNewPlace)
{
    // Gives the file position of the old row's bytes: the slot's low 13 bits hold the row's offset
    // inside fromPage.
    const int start = fromPage * PageSize + (le16(file, slotOffset(fromPage, fromSlot)) & 0x1fff);
    // The first four bytes of the old row become the pointer: the target slot, then toPage in
    // three little-endian bytes, so toPage must fit in 24 bits.
    file[start] = char(toSlot);
    file[start + 1] = char(toPage & 0xff);
    file[start + 2] = char((toPage >> 8) & 0xff);
    file[start + 3] = char((toPage >> 16) & 0xff);
    // 0x4000 flags the old slot as holding a pointer instead of a row. A reader follows it to the
    // new place.
    put16(file, slotOffset(fromPage, fromSlot), le16(file, slotOffset(fromPage, fromSlot)) | 0x4000);
    // With hideNewPlace set, a scan that skips deleted slots no longer meets the row at its new
    // place, so the row is reached only through the pointer.
    if (hideNewPlace)
        put16(file, slotOffset(toPage, toSlot), le16(file, slotOffset(toPage, toSlot)) | 0x8000);
    // This is the same count change as in deleteRow, because the row that stood at the old slot is
    // lost.
    put32(file, t.definition * PageSize + 16, le32(file, t.definition * PageSize + 16) - 1);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written. The tests QVERIFY this, so a
    // failed write stops a test before the import runs.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every row of a table of the imported file, by key, straight from the file.
struct StoredValue {
    // Holds one of SQLite's fundamental types. Only the member that matches it is filled, and the
    // others keep their defaults.
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    // Text and blob values both land here as raw bytes. Text is the UTF-8 that SQLite returns.
    QByteArray bytes;
};
using StoredRow = std::map<QString, StoredValue>;

std::map<QString, StoredRow> storedRows(const QString& path, const TableDef& table)
{
    // Rows are indexed by their key as text: an integer key becomes its decimal digits and any
    // other key its UTF-8 bytes. This is the same form keyOf builds from the expected JSON, so the
    // two can be matched.
    std::map<QString, StoredRow> rows;
    sqlite3* db = nullptr;
    // The target is opened read-only. If open or prepare fails, stmt stays null, the loop is
    // skipped and the map comes back empty.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // The table name is quoted as an identifier, and every column is read.
    sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table.name).toUtf8().constData(), -1, &stmt,
                       nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        StoredRow row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            StoredValue v;
            v.type = sqlite3_column_type(stmt, c);
            if (v.type == SQLITE_INTEGER)
                v.integer = sqlite3_column_int64(stmt, c);
            else if (v.type == SQLITE_FLOAT)
                v.real = sqlite3_column_double(stmt, c);
            else if (v.type != SQLITE_NULL)
                v.bytes =
                    QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
            // Columns are stored by name, so callers look up fields by their FieldDef name
            // whatever the column order.
            row[QString::fromUtf8(sqlite3_column_name(stmt, c))] = v;
        }
        // A row without the key column gets a default NULL entry here and is filed under an empty
        // key. Two rows with the same key keep only the last one.
        const StoredValue& key = row[table.keyField];
        rows[key.type == SQLITE_INTEGER ? QString::number(key.integer) : QString::fromUtf8(key.bytes)] = row;
    }
    // sqlite3_finalize and sqlite3_close accept null handles, so the failure path above needs no
    // special case.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

QString keyOf(const QJsonObject& row, const TableDef& table)
{
    const QJsonValue key = row.value(table.keyField);
    // String keys are used as they are, and numeric keys become decimal text: 42 gives "42",
    // matching storedRows.
    return key.isString() ? key.toString() : QString::number(key.toInteger());
}

// "922337203685477.5807" -> its count of ten-thousandths
qint64 moneyUnits(const QString& text)
{
    QString digits = text;
    // Only the decimal point is removed, so the text must carry all four decimal places. "12.5000"
    // gives 125000 ten-thousandths, and "922337203685477.5807" gives the largest qint64.
    digits.remove(u'.');
    return digits.toLongLong();
}

// Differences between one expected value and the stored one; empty when equal.
QString difference(const FieldDef& field, const QJsonValue& want, const StoredValue& got, const QJsonObject& unwrapped)
{
    // The expected value is shown inside a one-element JSON array so that any JSON kind (null,
    // number, string or object) serialises compactly. The string "Clio" shows as ["Clio"].
    auto show = [&](const QString& stored) {
        return QStringLiteral("%1: expected %2, stored %3")
            .arg(field.name, QString::fromUtf8(QJsonDocument(QJsonArray{want}).toJson(QJsonDocument::Compact)), stored);
    };
    // An expected null must be stored as SQL NULL. Any other stored value is reported without
    // being decoded.
    if (want.isNull())
        return got.type == SQLITE_NULL ? QString() : show(QStringLiteral("a value"));
    if (got.type == SQLITE_NULL)
        return show(QStringLiteral("NULL"));
    // Each field type is compared in the storage class the import must use. A right value in the
    // wrong class, such as a number stored as text, counts as a difference.
    switch (field.type) {
    case FieldType::Text:
    case FieldType::DateTime:
        // Dates are compared as text, so the stored form must match the expected string character
        // for character.
        return got.type == SQLITE_TEXT && QString::fromUtf8(got.bytes) == want.toString()
            ? QString()
            : show(QString::fromUtf8(got.bytes));
    case FieldType::Integer:
    case FieldType::AutoInc:
        return got.type == SQLITE_INTEGER && got.integer == want.toInteger() ? QString()
                                                                             : show(QString::number(got.integer));
    case FieldType::Money:
        // Money is stored as an integer count of ten-thousandths: an expected "1.2500" must arrive
        // as 12500.
        return got.type == SQLITE_INTEGER && got.integer == moneyUnits(want.toString())
            ? QString()
            : show(QString::number(got.integer));
    case FieldType::Float: {
        const double w = want.toDouble();
        // Bytes are compared, not values, so the import must reproduce every bit of the double.
        // For example, 0.0 and -0.0 count as different.
        return got.type == SQLITE_FLOAT && std::memcmp(&w, &got.real, sizeof w) == 0
            ? QString()
            : show(QString::number(got.real, 'g', 17));
    }
    case FieldType::Boolean:
        // Any nonzero stored integer counts as true.
        return got.type == SQLITE_INTEGER && (got.integer != 0) == want.toBool() ? QString()
                                                                                 : show(QString::number(got.integer));
    case FieldType::Blob: {
        // A picture listed in ole_objects_not_plain_bmp is checked against the bitmap taken out of
        // its OLE package, using that entry's inner_length and inner_sha256. Any other picture is
        // checked against the length and sha256 of the stored value itself.
        const QJsonObject picture = unwrapped.isEmpty() ? want.toObject() : unwrapped;
        const QString sha =
            QString::fromLatin1(QCryptographicHash::hash(got.bytes, QCryptographicHash::Sha256).toHex());
        const qint64 length = unwrapped.isEmpty() ? picture.value(QStringLiteral("length")).toInteger()
                                                  : picture.value(QStringLiteral("inner_length")).toInteger();
        const QString wantSha = (unwrapped.isEmpty() ? picture.value(QStringLiteral("sha256"))
                                                     : picture.value(QStringLiteral("inner_sha256")))
                                    .toString();
        return got.bytes.size() == length && sha == wantSha
            ? QString()
            : show(QStringLiteral("%1 bytes, sha256 %2").arg(got.bytes.size()).arg(sha));
    }
    }
    // Reached only for a field type the switch does not name. Such a field is never reported as
    // different.
    return QString();
}

int runCommand(const QStringList& args, QString* out, QString* err)
{
    // The streams write into the caller's strings. The flushes below make sure all output is there
    // before the caller reads it.
    QTextStream o(out), e(err);
    // The tests below expect 0 on success, 1 when the import is refused and 2 when called with no
    // arguments.
    const int code = LegacyImport::command(args, o, e);
    o.flush();
    e.flush();
    return code;
}

} // namespace

// Each slot imports into a fresh QTemporaryDir, from the fixture itself or a changed copy written
// there, so no test depends on another's output.
class tst_LegacyImport : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void importsEveryValueOfTheFixture();
    void signsInWithTheFixturesAccounts_data();
    void signsInWithTheFixturesAccounts();
    void refusesFilesItCannotRead_data();
    void refusesFilesItCannotRead();
    void refusesAnExistingTarget();
    void skipsDeletedRowsAndFollowsMovedRows_data();
    void skipsDeletedRowsAndFollowsMovedRows();
    void refusesRowsOfNoVehicle_data();
    void refusesRowsOfNoVehicle();
    void decodesText_data();
    void decodesText();
    void decodesDates_data();
    void decodesDates();
    void unwrapsPictures();
};

// A test that writes in another locale returns to the one the run started in, even when it fails part way.
void tst_LegacyImport::cleanup() { QLocale::setDefault(QLocale::system()); }

void tst_LegacyImport::importsEveryValueOfTheFixture()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("garvik.dbfx"));
    QString out, err;
    // The command takes the source path and then the target path. Exit code 0 with nothing on the
    // error stream is a full success.
    QCOMPARE(runCommand({Fixture, target}, &out, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // DatabaseFile::check returns a list of problems. It is called a second time only to print
    // them when the first call found any.
    QVERIFY2(DatabaseFile::check(target).isEmpty(), qPrintable(DatabaseFile::check(target).join(u'\n')));
    QVERIFY(out.contains(QStringLiteral("1 unwrapped from an OLE package")));
    // The summary's total line must show 761, 761 and 0, with any run of spaces between the
    // columns.
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("Total +761 +761 +0"))));
    // Nothing else is left beside the target: no refused rows, no half-built file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("garvik.dbfx")});

    const QJsonObject json = expected();
    QJsonObject wrapped;
    // Builds a "table/ID/field" key for each picture that arrives unwrapped, in the same form the
    // loop below builds from each table, key and field.
    for (const QJsonValue& v : json.value(QStringLiteral("ole_objects_not_plain_bmp")).toArray())
        wrapped.insert(QStringLiteral("%1/%2/%3")
                           .arg(v[QStringLiteral("table")].toString())
                           .arg(v[QStringLiteral("ID")].toInteger())
                           .arg(v[QStringLiteral("field")].toString()),
                       v);
    const QJsonObject tables = json.value(QStringLiteral("tables")).toObject();
    // The expected values hold ten tables. Each schema table is then looked up by name, and a
    // table absent from the JSON yields an empty array.
    QCOMPARE(tables.size(), 10);
    QStringList differences;
    int values = 0;
    for (const TableDef& table : Schema::tables()) {
        const QJsonArray rows = tables.value(table.name).toArray();
        const auto stored = storedRows(target, table);
        // Row counts must match before any value is compared, so an extra or lost row fails here
        // rather than as a missing key.
        QCOMPARE(qsizetype(stored.size()), rows.size());
        for (const QJsonValue& r : rows) {
            const QJsonObject row = r.toObject();
            const QString key = keyOf(row, table);
            const auto found = stored.find(key);
            // A missing row is recorded and the loop goes on, so one run reports every difference
            // at once.
            if (found == stored.end()) {
                differences << QStringLiteral("%1 %2: missing").arg(table.name, key);
                continue;
            }
            for (const FieldDef& field : table.fields) {
                // Each schema field must appear in the expected row, which keeps the expected JSON
                // and the schema in step.
                QVERIFY2(row.contains(field.name), qPrintable(table.name + u'.' + field.name));
                const QJsonObject unwrapped =
                    wrapped.value(QStringLiteral("%1/%2/%3").arg(table.name, key, field.name)).toObject();
                // std::map::at throws std::out_of_range when the imported table lacks a schema
                // column.
                const QString d = difference(field, row.value(field.name), found->second.at(field.name), unwrapped);
                if (!d.isEmpty())
                    differences << QStringLiteral("%1 %2 %3").arg(table.name, key, d);
                ++values;
            }
        }
    }
    // Only the first 20 differences are printed, which keeps the failure message readable.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 20).join(u'\n')));
    // Guards against a pass that checked nothing: the loops must have compared more than 7000
    // values.
    QVERIFY(values > 7000);
}

void tst_LegacyImport::signsInWithTheFixturesAccounts_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signsIn");
    // clang-format off
    QTest::newRow("Administrator, empty password") << QStringLiteral("Administrator") << QString() << true;
    // A name with letters outside ASCII must match exactly. The last row shows that the same name
    // spelled without them is refused.
    QTest::newRow("Croatian name") << QStringLiteral("Ivana Kovačić") << QStringLiteral("Flota2019") << true;
    QTest::newRow("Marko") << QStringLiteral("Marko") << QStringLiteral("marko123") << true;
    // Passwords are compared case by case: marko123 signs in and Marko123 does not.
    QTest::newRow("wrong password") << QStringLiteral("Marko") << QStringLiteral("Marko123") << false;
    QTest::newRow("name without its letters") << QStringLiteral("Ivana Kovacic") << QStringLiteral("Flota2019") << false;
    // clang-format on
}

void tst_LegacyImport::signsInWithTheFixturesAccounts()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, signsIn);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The import target is a bare file name, so it is created inside the temporary directory made
    // current here.
    QDir::setCurrent(dir.path());
    LegacyImport::importFile(Fixture, QStringLiteral("garvik.dbfx"));
    {
        TestPorts ports;
        TDM1 dm(ports.ports());
        dm.openAllTables();
        SignIn signIn(dm);
        QCOMPARE(signIn.findAccount(user, password), signsIn);
        // When sign-in succeeds, the admin table's current row must hold the name of the account
        // that was found.
        if (signsIn)
            QCOMPARE(dm.TAdmin.text(QStringLiteral("KorisnikX")), user);
    }
    QDir::setCurrent(previous);
}

void tst_LegacyImport::refusesFilesItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray fixture = fixtureBytes();
    // clang-format off
    QTest::newRow("text file") << QByteArray("Vrsta;Marka\nOsobno;Renault\n") << QStringLiteral("is not a Jet database");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("is not a Jet database");
    QByteArray jet3 = fixture;
    // Zeroing the header byte at 0x14 gives the case the importer must name as Jet 3.
    jet3[0x14] = 0;
    QTest::newRow("Jet 3 file") << jet3 << QStringLiteral("Jet 3");
    // Half the file plus 1000 bytes leaves the copy ending part way into a page.
    QTest::newRow("cut off inside a page") << fixture.left(fixture.size() / 2 + 1000) << QStringLiteral("is cut off");
    // An interrupted copy that still lists its tables, cut at a page boundary.
    QTest::newRow("cut off at a page boundary") << fixture.left((fixture.size() / PageSize - 30) * PageSize) << QStringLiteral("cut off");
    // Four pages are all that remain of the file, and this must also be reported as cut off.
    QTest::newRow("only the first pages") << fixture.left(4 * PageSize) << QStringLiteral("cut off");
    // One byte of the page map of the tyre table (page 28 of the fixture) changed: the library
    // then walks on past the end of the file, which must end in a message, not an endless read.
    QByteArray brokenMap = fixture;
    brokenMap[28 * PageSize + 0xfdd] = char(0x50);
    QTest::newRow("a damaged page map") << brokenMap << QStringLiteral("damaged");
    // The catalog's name of the tyre table (page 14 of the fixture) made "Gumx".
    QByteArray otherTable = fixture;
    otherTable[14 * PageSize + 0x93a + 6] = 'x';
    QTest::newRow("a table missing") << otherTable << QStringLiteral("the table Gume is missing");
    QByteArray renamed = fixture;
    // The new name has the same length in UTF-16, so every offset in the file stays where it was
    // and only the name differs.
    const QByteArray field = QByteArray("I\0D\0V\0o\0z\0i\0l\0o\0", 16);
    renamed.replace(renamed.indexOf(field), field.size(), QByteArray("I\0D\0V\0o\0z\0i\0l\0a\0", 16));
    QTest::newRow("a field renamed") << renamed << QStringLiteral("has no field IDVozilo");
    // clang-format on
}

void tst_LegacyImport::refusesFilesItCannotRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString legacy = dir.filePath(QStringLiteral("old.dbfx"));
    QVERIFY(writeFile(legacy, bytes));
    const QString target = dir.filePath(QStringLiteral("garvik.dbfx"));
    QString out, err;
    // Exit code 1 means a refusal, and the error text must give the reason named in the data row.
    QCOMPARE(runCommand({legacy, target}, &out, &err), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    // Only the source is left in the directory: a refused import leaves no target and no partial
    // file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.dbfx")});
}

void tst_LegacyImport::refusesAnExistingTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("garvik.dbfx"));
    // The existing target must survive untouched, and its bytes are compared after the refusal.
    QVERIFY(writeFile(target, "keep me"));
    QString out, err;
    QCOMPARE(runCommand({Fixture, target}, &out, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("already exists")), qPrintable(err));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
    // No arguments at all gives exit code 2, which is distinct from a refusal.
    QCOMPARE(runCommand({}, &out, &err), 2);
}

void tst_LegacyImport::skipsDeletedRowsAndFollowsMovedRows_data()
{
    QTest::addColumn<bool>("hideNewPlace");
    QTest::newRow("new place marked deleted, as the database writes it") << true;
    QTest::newRow("new place left unmarked") << false;
}

void tst_LegacyImport::skipsDeletedRowsAndFollowsMovedRows()
{
    QFETCH(bool, hideNewPlace);
    QByteArray file = fixtureBytes();
    // The tyre table is found by its field Montaza_KM. The fixture spreads it over four data
    // pages, and the steps below rely on that.
    const JetTable gume = jetTable(file, QStringLiteral("Montaza_KM"));
    QCOMPARE(gume.dataPages.size(), 4);
    // Rows in the expected values come in the order of a table scan: slot by slot, page by page.
    const QJsonArray rows = expected()[QStringLiteral("tables")][QStringLiteral("Gume")].toArray();
    // Reads the slot count of the first data page at byte 0x0c. The row at this index of the
    // expected values is the first row of the second data page.
    const int firstPageSlots = le16(file, gume.dataPages[0] * PageSize + 0x0c);
    const qint64 deleted = rows[1][QStringLiteral("ID")].toInteger(); // page 1, slot 1
    const qint64 replaced = rows[0][QStringLiteral("ID")].toInteger(); // page 1, slot 0: its row moved away
    const qint64 moved =
        rows[firstPageSlots][QStringLiteral("ID")].toInteger(); // page 2, slot 0: now lives behind the pointer
    // deleteRow and moveRow each lower the table's row count once, two rows in all.
    deleteRow(file, gume, gume.dataPages[0], 1);
    // Slot 0 of the first page becomes a pointer to slot 0 of the second page, so the row that
    // stood at slot 0 is lost.
    moveRow(file, gume, gume.dataPages[0], 0, gume.dataPages[1], 0, hideNewPlace);

    QTemporaryDir dir;
    const QString legacy = dir.filePath(QStringLiteral("old.dbfx"));
    QVERIFY(writeFile(legacy, file));
    const QString target = dir.filePath(QStringLiteral("garvik.dbfx"));
    LegacyImport::importFile(legacy, target);
    const auto stored = storedRows(target, Schema::table(QStringLiteral("Gume")));
    // In both data rows two rows are gone, the deleted one and the replaced one, while the moved
    // row must still arrive.
    QCOMPARE(qsizetype(stored.size()), rows.size() - 2);
    QVERIFY(!stored.count(QString::number(deleted)));
    QVERIFY(!stored.count(QString::number(replaced)));
    QVERIFY(stored.count(QString::number(moved)));
    // The moved row keeps its own values.
    QCOMPARE(stored.at(QString::number(moved)).at(QStringLiteral("Montaza_KM")).integer,
             rows[firstPageSlots][QStringLiteral("Montaza_KM")].toInteger());
}

void tst_LegacyImport::refusesRowsOfNoVehicle_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("hr_HR") << QStringLiteral("hr_HR");
}

void tst_LegacyImport::refusesRowsOfNoVehicle()
{
    QFETCH(QString, locale);
    // The file of refused rows must come out the same whether the default locale is C or Croatian.
    // cleanup restores the system locale if a check fails before the last line.
    QLocale::setDefault(QLocale(locale));
    QByteArray file = fixtureBytes();
    const QJsonObject tables = expected()[QStringLiteral("tables")].toObject();
    // The old engine let a vehicle go without its rows: delete the first vehicle only.
    const JetTable vozila = jetTable(file, QStringLiteral("Registracija"));
    QVERIFY(!vozila.dataPages.isEmpty());
    deleteRow(file, vozila, vozila.dataPages[0], 0);
    const qint64 gone = tables[QStringLiteral("Vozilo_Osnovno")][0][QStringLiteral("ID")].toInteger();
    // And one tyre row of another vehicle loses its vehicle: the link field's bit in the row's null mask is cleared.
    const JetTable gume = jetTable(file, QStringLiteral("Montaza_KM"));
    const int page = gume.dataPages.last();
    const int end = (page + 1) * PageSize; // slot 0 ends where the page ends; the null mask closes the row
    const int idVozilo = 12; // the 13th column of Gume
    // Column 12 lies in mask byte end - 2 + 12 / 8 = end - 1, at bit 12 % 8 = 4. Clearing that bit
    // makes the link field read as empty.
    file[end - 2 + idVozilo / 8] = char(quint8(file.at(end - 2 + idVozilo / 8)) & ~(1 << (idVozilo % 8)));
    // Adding up the slots of the first three data pages gives the scan-order index of slot 0 on
    // the last page, which is the row whose null mask was just changed.
    const int gumeSlots = le16(file, gume.dataPages[0] * PageSize + 0x0c)
        + le16(file, gume.dataPages[1] * PageSize + 0x0c) + le16(file, gume.dataPages[2] * PageSize + 0x0c);
    const QJsonObject nullLinked = tables[QStringLiteral("Gume")][gumeSlots].toObject();

    QMap<QString, QSet<qint64>> orphans;
    int orphanCount = 0;
    // Lists every row of each detail table that named the deleted vehicle. These are the rows the
    // import must refuse.
    for (const QString& t : Schema::detailTables())
        for (const QJsonValue& r : tables[t].toArray())
            if (r[QStringLiteral("IDVozilo")].toInteger() == gone) {
                orphans[t].insert(r[QStringLiteral("ID")].toInteger());
                ++orphanCount;
            }
    QVERIFY(orphanCount > 7);
    // The null-linked tyre row must belong to another vehicle, or it would be counted among the
    // orphans as well.
    QVERIFY(nullLinked[QStringLiteral("IDVozilo")].toInteger() != gone);

    QTemporaryDir dir;
    const QString legacy = dir.filePath(QStringLiteral("old.dbfx"));
    QVERIFY(writeFile(legacy, file));
    const QString target = dir.filePath(QStringLiteral("garvik.dbfx"));
    QString out, err;
    // Orphaned rows do not fail the import: the exit code is 0, the target passes
    // DatabaseFile::check, and each refused row is reported on the output.
    QCOMPARE(runCommand({legacy, target}, &out, &err), 0);
    QVERIFY2(DatabaseFile::check(target).isEmpty(), qPrintable(DatabaseFile::check(target).join(u'\n')));
    QVERIFY2(
        out.contains(QStringLiteral("Gume ID %1: IDVozilo is empty").arg(nullLinked[QStringLiteral("ID")].toInteger())),
        qPrintable(out));
    // Seven detail tables hold rows of the deleted vehicle.
    QCOMPARE(orphans.size(), 7);
    // QSet has no order, so the message is checked for whichever Odrzavanje orphan begin() yields,
    // with its ID and the missing vehicle.
    QVERIFY2(out.contains(QStringLiteral("Odrzavanje ID %1: IDVozilo %2 names no vehicle")
                              .arg(*orphans[QStringLiteral("Odrzavanje")].begin())
                              .arg(gone)),
             qPrintable(out));

    // Nothing is lost: every refused row is in the file beside the target, with all its fields.
    QFile csv(target + QStringLiteral(".refused.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The file holds a header line, one line per orphan and one line for the tyre row with the
    // empty link.
    QCOMPARE(lines.size(), 1 + orphanCount + 1);
    QVERIFY(lines[0].startsWith(QStringLiteral("Table,ID,")));
    // The header carries fields of more than one table, such as Montaza_KM of Gume and Iznos, so
    // all refused rows share one set of columns.
    QVERIFY(lines[0].contains(QStringLiteral(",Montaza_KM,")) && lines[0].contains(QStringLiteral(",Iznos,")));
    for (const QString& t : orphans.keys())
        for (qint64 id : orphans[t]) {
            // Each orphan is absent from its imported table and appears on exactly one line of the
            // file that starts with its table and ID.
            QVERIFY(!storedRows(target, Schema::table(t)).count(QString::number(id)));
            QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^%1,%2,").arg(t).arg(id))).size(), 1);
        }
    // Amounts and dates are written the same in every locale.
    const QJsonArray popravci = tables[QStringLiteral("Popravci")].toArray();
    for (const QJsonValue& r : popravci)
        if (r[QStringLiteral("IDVozilo")].toInteger() == gone) {
            const QString line = lines
                                     .filter(QRegularExpression(
                                         QStringLiteral("^Popravci,%1,").arg(r[QStringLiteral("ID")].toInteger())))
                                     .value(0);
            // The amount and the time must appear as the same text as in the expected values,
            // whatever the locale, each as a whole comma-separated field.
            QVERIFY2(line.contains(u',' + r[QStringLiteral("Iznos")].toString() + u','), qPrintable(line));
            QVERIFY2(line.contains(u',' + r[QStringLiteral("Vrijeme")].toString() + u','), qPrintable(line));
        }
    // Sets the C locale here, and cleanup then sets the system locale.
    QLocale::setDefault(QLocale::c());
}

void tst_LegacyImport::decodesText_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("two bytes a character") << QByteArray("\x0c\x01" "a\0", 4) << QStringLiteral("Ča");
    QTest::newRow("compressed") << QByteArray("\xff\xfe" "Clio", 6) << QStringLiteral("Clio");
    QTest::newRow("compressed with a two-byte run") << QByteArray("\xff\xfe" "Ko\0\x0d\x01\0vi", 10) << QStringLiteral("Kočvi");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("outside the Basic Multilingual Plane") << QByteArray("\x3d\xd8\x97\xde", 4) << QString::fromUtf8("\xF0\x9F\x9A\x97");
    // clang-format on
}

void tst_LegacyImport::decodesText()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    // The decoder takes a pointer and a length, so a row can hold no bytes or zero bytes inside
    // its text.
    QCOMPARE(JetDecode::text(reinterpret_cast<const unsigned char*>(stored.constData()), std::size_t(stored.size())),
             text);
}

void tst_LegacyImport::decodesDates_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("value"); // empty: no date
    // clang-format off
    QTest::newRow("day zero") << 0.0 << QStringLiteral("1899-12-30 00:00:00.000");
    QTest::newRow("milliseconds") << 45000.5 + 0.001 / 86400.0 << QStringLiteral("2023-03-15 12:00:00.001");
    // Before day zero the whole-day part counts back but the fraction counts forward: -1.25 is day
    // -1 plus a quarter day, which is 1899-12-29 06:00.
    QTest::newRow("before day zero, time counts forward") << -1.25 << QStringLiteral("1899-12-29 06:00:00.000");
    QTest::newRow("first day of 1899") << -363.75 << QStringLiteral("1899-01-01 18:00:00.000");
    QTest::newRow("last millisecond of a day") << 2.0 + 86399999.0 / 86400000.0 << QStringLiteral("1900-01-01 23:59:59.999");
    // Times round to the nearest millisecond, so 0.2 ms short of the next day rounds up into it.
    QTest::newRow("a hair before midnight becomes midnight") << 2.0 + (86400000.0 - 0.2) / 86400000.0 << QStringLiteral("1900-01-02 00:00:00.000");
    QTest::newRow("last day") << 2958465.0 + 0.5 << QStringLiteral("9999-12-31 12:00:00.000");
    // Values past 9999-12-31 and NaN give no date.
    QTest::newRow("after the last day") << 2958466.5 << QString();
    QTest::newRow("not a number") << std::nan("") << QString();
    // clang-format on
}

void tst_LegacyImport::decodesDates()
{
    QFETCH(double, stored);
    QFETCH(QString, value);
    QDate date;
    // msec starts at -1 so that a decoder that reports success without setting it shows up as a
    // wrong time.
    int msec = -1;
    const bool ok = JetDecode::dateTime(stored, &date, &msec);
    // Success must match whether the row expects a value.
    QCOMPARE(ok, !value.isEmpty());
    if (ok)
        QCOMPARE(date.toString(QStringLiteral("yyyy-MM-dd "))
                     + QTime::fromMSecsSinceStartOfDay(msec).toString(QStringLiteral("HH:mm:ss.zzz")),
                 value);
}

void tst_LegacyImport::unwrapsPictures()
{
    // A bitmap inside the native data of a paint program's object; the fixture holds a packaged one.
    QByteArray bitmap("BM\x10\0\0\0"
                      "0123456789",
                      16);
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        put32(b, 0, v);
        return b;
    };
    // The wrapper is built as a four-byte header and 16 zero bytes, followed by 32-bit
    // little-endian fields, a class name, and the bitmap's size just before the bitmap itself.
    QByteArray ole = QByteArray("\x15\x1c\x14\0", 4) + QByteArray(16, '\0');
    ole += u32(0x0501) + u32(2) + u32(7) + QByteArray("PBrush\0", 7) + u32(0) + u32(0) + u32(quint32(bitmap.size()))
        + bitmap;
    JetDecode::PictureForm form;
    // A wrapped bitmap comes back bare and is reported as Unwrapped, while a bare bitmap passes
    // through and is reported as Bitmap.
    QCOMPARE(JetDecode::picture(ole, &form), bitmap);
    QCOMPARE(form, JetDecode::PictureForm::Unwrapped);
    QCOMPARE(JetDecode::picture(bitmap, &form), bitmap);
    QCOMPARE(form, JetDecode::PictureForm::Bitmap);
    // Cut short, or holding no bitmap: kept byte for byte.
    for (const QByteArray& other : {ole.left(ole.size() - 4), QByteArray("\xff\xd8\xff\xe0 JFIF")}) {
        // A package missing its last four bytes and bytes that hold no bitmap both come back
        // unchanged and are reported as KeptAsStored.
        QCOMPARE(JetDecode::picture(other, &form), other);
        QCOMPARE(form, JetDecode::PictureForm::KeptAsStored);
    }
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(tst_LegacyImport)
#include "tst_LegacyImport.moc"
