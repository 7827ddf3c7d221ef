/*
 * Checks the generated field keys in Fields against Schema. Fields::all must hold one entry per
 * field, ordered by table and then by column, and each key must carry a column for every table.
 * lookupByKey shows that Dataset and Record accept these keys wherever a field name is accepted,
 * even on a TableDef whose fields are reversed. It also shows that they refuse a key for a field
 * the table lacks.
 */
#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/Schema.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <stdexcept>

class tst_FieldKeys : public QObject {
    Q_OBJECT
private slots:
    void keysAgreeWithTheSchema();
    void lookupByKey_data();
    void lookupByKey();
};

// Every generated key names its table's field at the field's column, and knows
// the column of a field of that name in every other table too.
void tst_FieldKeys::keysAgreeWithTheSchema()
{
    const QList<TableDef>& tables = Schema::tables();
    QCOMPARE(tables.size(), Schema::TableCount);
    // For each table, a key's column must equal fieldIndex of its name in that table, including
    // whatever fieldIndex gives for a name the table lacks.
    auto agrees = [&](const FieldKey& key) {
        for (int t = 0; t < tables.size(); ++t)
            if (key.columns[size_t(t)] != tables[t].fieldIndex(QString(key)))
                return false;
        return true;
    };
    // at walks Fields::all in step with the nested loop, and is checked against its size before
    // each access.
    size_t at = 0;
    for (int t = 0; t < tables.size(); ++t)
        for (int column = 0; column < tables[t].fields.size(); ++column, ++at) {
            QVERIFY2(at < Fields::all.size(), qPrintable(tables[t].name + u'.' + tables[t].fields[column].name));
            const TableFieldKey& entry = Fields::all[at];
            const QString where = tables[t].name + u'.' + tables[t].fields[column].name;
            QCOMPARE(entry.table, t);
            QCOMPARE(QString(*entry.key), tables[t].fields[column].name);
            QVERIFY2(entry.key->columns[size_t(t)] == column, qPrintable(where));
            QVERIFY2(agrees(*entry.key), qPrintable(where));
        }
    // Fields::all ends exactly where the schema's fields end, with no extra entries.
    QCOMPARE(at, Fields::all.size());
    for (const FieldKey* shared : {&Fields::Shared::ID, &Fields::Shared::Korisnik, &Fields::Shared::IDVozilo,
                                   &Fields::Shared::Ukupno, &Fields::Shared::KorisnikX})
        QVERIFY2(agrees(*shared), shared->name);
}

void tst_FieldKeys::lookupByKey_data()
{
    QTest::addColumn<bool>("schemaLayout");
    QTest::newRow("table of the schema") << true;
    // A table object laid out otherwise (fields in another order) finds the
    // column by name, so the key still reaches its own field.
    QTest::newRow("table laid out otherwise") << false;
}

void tst_FieldKeys::lookupByKey()
{
    QFETCH(bool, schemaLayout);
    TableDef def = Schema::table(QStringLiteral("Gume"));
    // Reversing the fields puts every column at a different index than in the schema, so keys must
    // resolve by name.
    if (!schemaLayout)
        std::reverse(def.fields.begin(), def.fields.end());
    Dataset tyres(def);
    tyres.loadRows({});
    tyres.append();
    tyres.setInteger(Fields::Gume::Montaza_KM, 1200);
    tyres.setText(Fields::Shared::Proizvodac, QStringLiteral("Sava"));
    tyres.setDateTime(Fields::Gume::Montaza_Datum, DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0))));
    QCOMPARE(tyres.value(QStringLiteral("Montaza_KM")), QVariant(1200));
    QCOMPARE(tyres.text(QStringLiteral("Proizvodac")), QStringLiteral("Sava"));
    QCOMPARE(tyres.integer(Fields::Gume::Montaza_KM), 1200);
    QCOMPARE(tyres.fieldIndex(Fields::Gume::Tip_Gume), tyres.fieldIndex(QStringLiteral("Tip_Gume")));
    QVERIFY(tyres.isNull(Fields::Gume::Demontaza_KM));
    tyres.post();
    const Record row = tyres.current();
    QCOMPARE(row.integer(Fields::Gume::Montaza_KM), 1200);
    QCOMPARE(row.dateTime(Fields::Gume::Montaza_Datum),
             DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0))));
    // locate through a key ignores case, as it does through a name.
    QVERIFY(tyres.locate(Fields::Gume::Proizvodac, QStringLiteral("SAVA")));
    // A field the table does not have is refused as an unknown name is.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, tyres.integer(Fields::Kilometri::Pocetno_Stanje));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, row.text(Fields::Vozilo_Osnovno::Marka_Vozila));
}

QTEST_GUILESS_MAIN(tst_FieldKeys)
#include "tst_FieldKeys.moc"
