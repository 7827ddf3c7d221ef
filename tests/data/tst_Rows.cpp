#include "data/DatasetRow.h"
#include "support/DataModuleFixture.h"

#include <QTest>

// Rows held compact: every type survives the trip through memory and the
// file, the loaded copy is kept while a row holds a change, and rows handed
// over in the file's order are ordered by their values.
class tst_Rows : public QObject, protected DataModuleFixture {
    Q_OBJECT

    static QVector<QVariant> sample()
    {
        const TableDef& t = Schema::table(QStringLiteral("Vozilo_Osnovno"));
        QVector<QVariant> v(t.fields.size());
        v[t.fieldIndex("ID")] = 7;
        v[t.fieldIndex("Marka_Vozila")] = QStringLiteral("Škoda Ćiril 東京");
        v[t.fieldIndex("Tip_Vozila")] = QString(""); // empty text, not an empty field
        v[t.fieldIndex("Snaga")] = -2147483647 - 1;
        v[t.fieldIndex("Radni_Obujam")] = 2147483647;
        v[t.fieldIndex("Osiguranje_Datum")] = DateTime::fromParts(2027, 3, 28, 0, 30, 15, 999).toVariant();
        v[t.fieldIndex("Vrijeme")] = DateTime::zero().toVariant();
        v[t.fieldIndex("Slika1")] = QByteArray("BM\0\1\2", 5);
        v[t.fieldIndex("Napomena")] = QString(255, u'ž');
        return v;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { destroyDataModule(); }

    void everyTypeSurvivesMemoryAndTheFile()
    {
        const TableDef& t = Schema::table(QStringLiteral("Vozilo_Osnovno"));
        const QVector<QVariant> values = sample();
        RowBuilder builder(RowLayout::of(t));
        for (int i = 0; i < values.size(); ++i)
            builder.setValue(i, values[i]);
        const RowPtr row = builder.build();
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(row->isNull(i), values[i].isNull());
            QCOMPARE(row->value(i), values[i]);
        }

        // The same values written by the program and read back from the file.
        createDataModule();
        m_dm->openAllTables();
        Dataset& vehicles = m_dm->TVozilo_Osnovno;
        vehicles.append();
        for (int i = 0; i < values.size(); ++i)
            if (t.fields[i].type != FieldType::AutoInc && !values[i].isNull())
                vehicles.setValue(i, values[i]);
        vehicles.beforePost = nullptr; // keep the sample's stamp
        vehicles.post();
        QCOMPARE(m_dm->apply(vehicles), 0);
        m_dm->open(vehicles);
        QCOMPARE(vehicles.recordCount(), 1);
        for (int i = 0; i < values.size(); ++i)
            if (t.fields[i].type != FieldType::AutoInc)
                QCOMPARE(vehicles.value(i), values[i]);
        QCOMPARE(
            m_db->scalar("SELECT Osiguranje_Datum || '|' || Tip_Vozila || '|' || length(Slika1) FROM Vozilo_Osnovno"),
            QString("2027-03-28 00:30:15.999||5"));
    }

    // A changed row writes its new values under the condition of its loaded
    // ones, also when it is deleted after the change, and a cancel brings the
    // loaded values back.
    void aChangedRowKeepsItsLoadedValues()
    {
        const TableDef& t = Schema::table(QStringLiteral("Vozilo_Osnovno"));
        const auto vehicle = [&t](int id, const char* brand) {
            QVector<QVariant> v(t.fields.size());
            v[t.fieldIndex("ID")] = id;
            v[t.fieldIndex("Marka_Vozila")] = QString::fromUtf8(brand);
            v[t.fieldIndex("Sektor")] = QStringLiteral("Sales");
            return v;
        };
        Dataset vehicles(t);
        vehicles.loadRows({vehicle(1, "Opel"), vehicle(2, "Ford")});
        QVERIFY(vehicles.locate("ID", 1));
        vehicles.edit();
        vehicles.setText("Marka_Vozila", "Zastava");
        vehicles.post();
        vehicles.edit();
        vehicles.setText("Sektor", "Logistics");
        vehicles.post();
        auto edits = vehicles.heldEdits();
        QCOMPARE(edits.size(), size_t(1));
        const int brand = vehicles.fieldIndex("Marka_Vozila");
        QCOMPARE(edits[0].row->text(brand), QString("Zastava"));
        QCOMPARE(edits[0].original->text(brand), QString("Opel"));

        // Deleted after the change: the delete's condition is still the loaded row.
        QVERIFY(vehicles.locate("ID", 1));
        vehicles.remove();
        edits = vehicles.heldEdits();
        QCOMPARE(edits.size(), size_t(1));
        QCOMPARE(edits[0].kind, Dataset::HeldEdit::Kind::Delete);
        QCOMPARE(edits[0].original->text(brand), QString("Opel"));
        vehicles.cancelAllHeldEdits();
        QCOMPARE(vehicles.recordCount(), 2);
        QVERIFY(vehicles.locate("ID", 1));
        QCOMPARE(vehicles.text("Marka_Vozila"), QString("Opel"));
        QCOMPARE(vehicles.text("Sektor"), QString("Sales"));
        QVERIFY(!vehicles.hasHeldEdits());

        // One change undone alone; the other stays held.
        vehicles.edit();
        vehicles.setText("Sektor", "Logistics");
        vehicles.post();
        QVERIFY(vehicles.locate("ID", 2));
        vehicles.edit();
        vehicles.setText("Sektor", "Fleet");
        vehicles.post();
        vehicles.cancelCurrentHeldEdit();
        QCOMPARE(vehicles.text("Sektor"), QString("Sales"));
        edits = vehicles.heldEdits();
        QCOMPARE(edits.size(), size_t(1));
        QCOMPARE(edits[0].row->text(vehicles.fieldIndex("Sektor")), QString("Logistics"));
    }

    // The file hands the rows over in its own order; each vehicle's rows are
    // listed by the value of their date, whatever its spelling.
    void rowsAreOrderedByTheirValues()
    {
        createDataModule();
        m_db->exec("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila) VALUES (1, 'Opel'), (2, 'Ford');"
                   "INSERT INTO OsigPreg (ID, IDVozilo, Datum) VALUES"
                   " (1, 2, '2024-03-31 05:00:00.000'), (2, 1, '2025-01-01'), (3, 2, '2024-03-31T00:00:00'),"
                   " (4, 1, NULL), (5, 2, '2023-12-31 23:59:59'), (6, 1, '2024-06-01 00:00:00.000')");
        m_dm->openAllTables();
        const auto ids = [this] {
            QStringList out;
            Dataset& mot = m_dm->TOsigPreg;
            for (mot.first(); !mot.eof(); mot.next())
                out << mot.text("ID");
            return out.join(' ');
        };
        QVERIFY(m_dm->TVozilo_Osnovno.locate("ID", 1));
        QCOMPARE(ids(), QString("4 6 2"));
        QVERIFY(m_dm->TVozilo_Osnovno.locate("ID", 2));
        QCOMPARE(ids(), QString("5 3 1"));
    }
};

QTEST_GUILESS_MAIN(tst_Rows)
#include "tst_Rows.moc"
