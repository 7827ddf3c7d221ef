/*
 * Exercises the in-memory Dataset against tables taken from Schema. The helpers build rows as
 * QVariant vectors sized to a table's fields, and loadRows loads them. Each slot then walks the
 * rows with first/next/eof and reads them back as text to check sort order, master-detail
 * following, posting, held edits, filtering, refused calls and signal counts. Every slot builds
 * its own Dataset objects, so the only shared state is the default locale set in initTestCase.
 * Master-detail slots call setMaster before loading either table.
 */
#include "data/Dataset.h"
#include "data/Schema.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// A vehicle row with the given brand, series, model and key.
QVector<QVariant> vehicle(int id, const QString& brand, const QString& series = QString(),
                          const QString& model = QString())
{
    // Fields not named here stay default QVariants. Series and model are written only when not
    // null, so vehicle(8, QString()) still writes a null brand, and that brand sorts first as an
    // empty string.
    const TableDef& t = Schema::table(QStringLiteral("Vozilo_Osnovno"));
    QVector<QVariant> row(t.fields.size());
    row[t.fieldIndex(QStringLiteral("ID"))] = id;
    row[t.fieldIndex(QStringLiteral("Marka_Vozila"))] = brand;
    if (!series.isNull())
        row[t.fieldIndex(QStringLiteral("Tip_Vozila"))] = series;
    if (!model.isNull())
        row[t.fieldIndex(QStringLiteral("Model_Vozila"))] = model;
    return row;
}

// The fitting date is stored as a midnight QDateTime; the detail's order by fitting date compares
// these values.
QVector<QVariant> tyre(int id, int vehicleId, const QDate& fitted)
{
    const TableDef& t = Schema::table(QStringLiteral("Gume"));
    QVector<QVariant> row(t.fields.size());
    row[t.fieldIndex(QStringLiteral("ID"))] = id;
    row[t.fieldIndex(QStringLiteral("IDVozilo"))] = vehicleId;
    row[t.fieldIndex(QStringLiteral("Montaza_Datum"))] = QDateTime(fitted, QTime(0, 0));
    return row;
}

// Moves the cursor of the dataset it is given, and the loop ends only when eof is true. Callers
// that need a current row afterwards must locate one again.
QStringList column(Dataset& d, const QString& field)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.text(field);
    return out;
}

} // namespace

class tst_Dataset : public QObject {
    Q_OBJECT
private slots:
    // Fixes collation and display formats so that sort results and display strings are the same on
    // every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void sortsTextByLocaleIgnoringCase()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        d.loadRows({vehicle(1, "Zastava"), vehicle(2, "Čaba"), vehicle(3, "Citroën"), vehicle(4, "bmw"),
                    vehicle(5, "Audi"), vehicle(6, "Opel", "Astra", "Zeta"), vehicle(7, "Opel", "Astra", "Alpha"),
                    vehicle(8, QString())});
        // Č with the C's (not after Z); lower-case bmw among the B's; an empty brand first;
        // equal brand and series ordered by model.
        QCOMPARE(column(d, "Marka_Vozila"),
                 QStringList({"", "Audi", "bmw", "Čaba", "Citroën", "Opel", "Opel", "Zastava"}));
        // recNo counts from zero. In the sorted list the Opel rows are at 5 (model Alpha, ID 7)
        // and 6 (model Zeta, ID 6), so locating ID 6 gives 6.
        d.locate("ID", 6);
        QCOMPARE(d.recNo(), 6);
    }

    void letterCaseOrdersOnlyAfterTheLastField()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        // Ignoring case, Ford Focus (2) comes before Ford Ka (1). The Opel Astra rows run 4 (no
        // model), 5 (A), then 7 and 6, which tie on every field and are split only by case. Opel
        // Zafira (3) comes last.
        d.loadRows({vehicle(1, "FORD", "Ka"), vehicle(2, "Ford", "Focus"), vehicle(3, "OPEL", "Zafira"),
                    vehicle(4, "Opel", "Astra"), vehicle(5, "Opel", "astra", "A"), vehicle(6, "Opel", "Astra", "B"),
                    vehicle(7, "Opel", "ASTRA", "B")});
        // Every field ignoring case first; the case itself only where all fields tie.
        QCOMPARE(column(d, "ID"), QStringList({"2", "1", "4", "5", "7", "6", "3"}));
        // A row posted with another case goes to the same place.
        QVERIFY(d.locate("ID", 3));
        // Changing only the case of the brand cannot move row 3: it still sorts last on its
        // series, and case is consulted only on a full tie.
        d.edit();
        d.setText("Marka_Vozila", "opel");
        d.post();
        QCOMPARE(column(d, "ID"), QStringList({"2", "1", "4", "5", "7", "6", "3"}));
    }

    void detailFollowsMasterThroughItsRange()
    {
        Dataset vehicles(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        Dataset tyres(Schema::table(QStringLiteral("Gume")));
        // The detail's IDVozilo is matched against the master's ID, and the tyres shown follow
        // whichever vehicle is current.
        tyres.setMaster(&vehicles, "IDVozilo", "ID");
        vehicles.loadRows({vehicle(7, "A"), vehicle(9, "B"), vehicle(11, "C")});
        tyres.loadRows({tyre(1, 9, QDate(2020, 5, 1)), tyre(2, 7, QDate(2021, 1, 1)), tyre(3, 9, QDate(2019, 5, 1)),
                        tyre(4, 11, QDate(2018, 1, 1))});
        // Only tyre 2 belongs to vehicle 7.
        QCOMPARE(tyres.recordCount(), 1); // vehicle 7 is first
        vehicles.next();
        QCOMPARE(column(tyres, "ID"), QStringList({"3", "1"})); // by fitting date

        // A row added while vehicle 9 is current belongs to vehicle 9 and only shows there.
        tyres.append();
        // append fills the link field from the master's current key (9) without being asked.
        QCOMPARE(tyres.integer("IDVozilo"), 9);
        tyres.setText("Proizvodac", "Sava");
        tyres.post();
        // The count is the two loaded tyres of vehicle 9 plus the posted one. The post keeps it as
        // a held edit, so it survives the master moving away and back.
        QCOMPARE(tyres.recordCount(), 3);
        vehicles.first();
        QCOMPARE(column(tyres, "ID"), QStringList({"2"}));
        vehicles.next();
        QCOMPARE(tyres.recordCount(), 3);
        QVERIFY(tyres.hasHeldEdits());
    }

    void movingOffAChangedRowPostsIt()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        int posts = 0;
        // Counts posts, so the test can tell an implicit post from a dropped edit.
        d.beforePost = [&posts](Dataset&) { ++posts; };
        d.loadRows({vehicle(1, "A"), vehicle(2, "B")});
        d.edit();
        d.setText("Sektor", "Sales");
        // Leaving a modified row posts it through beforePost and returns the dataset to Browse.
        d.next();
        QCOMPARE(posts, 1);
        QCOMPARE(d.state(), Dataset::State::Browse);
        d.first();
        QCOMPARE(d.text("Sektor"), QString("Sales"));
        // An unchanged edit is dropped, not posted.
        d.edit();
        // The dataset was in Edit with nothing changed, so the move drops the edit: the count
        // stays at 1 and only the earlier post is held.
        d.next();
        QCOMPARE(posts, 1);
        QCOMPARE(d.heldEdits().size(), size_t(1));
    }

    void rowsWithoutSortOrderKeepTheirPlace()
    {
        // Rows of this table keep their load order, and an edited and posted row stays where it
        // was.
        const TableDef& accounts = Schema::table("Administracija");
        Dataset d(accounts);
        std::vector<QVector<QVariant>> rows;
        for (const char* name : {"Zoran", "Administrator", "Ana"}) {
            QVector<QVariant> row(accounts.fields.size());
            row[accounts.fieldIndex("KorisnikX")] = QString::fromLatin1(name);
            rows.push_back(row);
        }
        d.loadRows(std::move(rows));
        QVERIFY(d.locate("KorisnikX", "Administrator"));
        d.edit();
        d.setBoolean("VoziloNovo", true);
        d.post();
        QCOMPARE(column(d, "KorisnikX"), QStringList({"Zoran", "Administrator", "Ana"}));
    }

    void beforeEventAbortsAndKeepsEditing()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        // The hook changes a field before throwing, to show that work done before a refusal is
        // kept on the row being edited.
        d.beforePost = [](Dataset& t) {
            t.setText("Korisnik", "stamped");
            throw std::runtime_error("refused");
        };
        d.loadRows({vehicle(1, "A")});
        d.edit();
        d.setText("Sektor", "X");
        // The exception reaches the caller, and the dataset stays in Edit with nothing held;
        // cancel then restores the row as it was loaded.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, d.post());
        QCOMPARE(d.state(), Dataset::State::Edit);
        QCOMPARE(d.text("Korisnik"), QString("stamped"));
        QVERIFY(!d.hasHeldEdits());
        d.cancel();
        QCOMPARE(d.text("Sektor"), QString());
    }

    void filterLocateAndCount()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        d.loadRows({vehicle(1, "Opel"), vehicle(2, "Ford"), vehicle(3, "Škoda")});
        // Setting a callback alone filters nothing, and while filtering is on a new callback
        // applies only after refilter. The first callback keeps all three brands, since each
        // contains an o.
        d.filterRecord = [](const Record& r) { return r.text("Marka_Vozila").contains("o", Qt::CaseInsensitive); };
        QCOMPARE(d.recordCount(), 3); // a filter callback alone does nothing
        d.setFiltered(true);
        QCOMPARE(d.recordCount(), 3);
        d.filterRecord = [](const Record& r) { return r.text("Marka_Vozila") != "Ford"; };
        d.refilter();
        // The second callback hides only Ford, leaving 2 rows.
        QCOMPARE(d.recordCount(), 2);
        QVERIFY(d.locate("Marka_Vozila", "škoda")); // ignores case beyond ASCII
        QCOMPARE(d.integer("ID"), 3);
        QVERIFY(!d.locate("Marka_Vozila", "ford")); // hidden rows are not found
        // locate matches the whole value, so a trailing space finds nothing.
        QVERIFY(!d.locate("Marka_Vozila", "Opel "));
        d.setFiltered(false);
        QCOMPARE(d.recordCount(), 3);
    }

    void deleteAndCancelHeldEdits()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        d.loadRows({vehicle(1, "A"), vehicle(2, "B"), vehicle(3, "C")});
        // remove makes the following row current, here ID 3.
        d.locate("ID", 2);
        d.remove();
        QCOMPARE(d.integer("ID"), 3); // the neighbour takes its place
        d.first();
        d.edit();
        d.setText("Marka_Vozila", "Z");
        d.post();
        d.append();
        d.setText("Marka_Vozila", "N");
        d.post();
        // The three held edits are the deletion, the edit to Z and the new row N.
        QCOMPARE(d.heldEdits().size(), size_t(3));
        // Only the current row's held edit is undone.
        d.cancelCurrentHeldEdit();
        QCOMPARE(d.recordCount(), 2);
        QCOMPARE(d.heldEdits().size(), size_t(2));
        d.cancelAllHeldEdits();
        // Undoing every held edit brings back the deleted row and the original brand.
        QCOMPARE(column(d, "Marka_Vozila"), QStringList({"A", "B", "C"}));
        QVERIFY(!d.hasHeldEdits());
    }

    void emptyTableAndRefusedOperations()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        // On an empty table, reads give empty text and DateTime's zero value rather than throwing.
        d.loadRows({});
        QVERIFY(d.eof());
        QCOMPARE(d.text("Marka_Vozila"), QString());
        QCOMPARE(d.dateTime("Osiguranje_Datum").toStorage(), QString("1899-12-30 00:00:00.000"));
        // remove with no row throws runtime_error, and setText outside Edit or Insert throws
        // logic_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, d.remove());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, d.setText("Sektor", "x"));
        d.append();
        // Once inserting, values are checked as they are set: 51 characters are too long for
        // Sektor, and Snaga refuses text and 3000000000. The 10 characters for Prva_Pomoc_DANE are
        // accepted.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, d.setText("Sektor", QString(51, u'x')));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, d.setValue("Snaga", "abc"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, d.setValue("Snaga", 3000000000LL));
        d.setText("Prva_Pomoc_DANE", QString(10, u'y'));
        d.cancel();
        // Cancelling the only new row leaves the table empty again.
        QCOMPARE(d.recordCount(), 0);
    }

    // A detail that refuses to post stops the master's move before anything
    // changes: the master, the refusing detail and every other detail stay
    // on the vehicle they were on, and no change is announced.
    void masterMoveIsAllOrNothing()
    {
        Dataset vehicles(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        Dataset tyres(Schema::table(QStringLiteral("Gume")));
        Dataset mileage(Schema::table(QStringLiteral("Kilometri")));
        tyres.setMaster(&vehicles, "IDVozilo", "ID");
        mileage.setMaster(&vehicles, "IDVozilo", "ID");
        // Every post of mileage fails, so its pending new row blocks any move of the master.
        mileage.beforePost = [](Dataset&) { throw std::runtime_error("Invalid floating point operation"); };
        vehicles.loadRows({vehicle(7, "A"), vehicle(9, "B")});
        tyres.loadRows({tyre(1, 7, QDate(2020, 5, 1)), tyre(2, 9, QDate(2021, 1, 1))});
        mileage.loadRows({});
        // mileage is left in Insert with a change, linked to vehicle 7. Every master move must
        // post it first, and must fail before anything moves.
        mileage.append();
        mileage.setText("MjsGod", "01/26");

        QSignalSpy vehicleChanges(&vehicles, &Dataset::dataChanged);
        QSignalSpy tyreChanges(&tyres, &Dataset::dataChanged);
        // Each way of changing the master's current row is tried in turn, and each must throw and
        // leave every table where it was.
        for (const auto& move : std::initializer_list<std::function<void()>>{
                 [&] { vehicles.next(); }, [&] { vehicles.last(); }, [&] { vehicles.moveTo(1); },
                 [&] { vehicles.locate("ID", 9); }, [&] { vehicles.remove(); }, [&] { vehicles.setFiltered(true); }}) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, move());
            QCOMPARE(vehicles.integer("ID"), 7);
            QCOMPARE(tyres.integer("ID"), 1);
            QCOMPARE(mileage.state(), Dataset::State::Insert);
            QCOMPARE(mileage.integer("IDVozilo"), 7);
            QCOMPARE(mileage.text("MjsGod"), QString("01/26"));
        }
        QCOMPARE(vehicles.recordCount(), 2);
        // A refused move emits dataChanged on neither the master nor the other detail.
        QCOMPARE(vehicleChanges.count(), 0);
        QCOMPARE(tyreChanges.count(), 0);

        // Once the row posts (or is dropped), the move goes through for every table.
        mileage.cancel();
        // With mileage no longer inserting, the move succeeds and tyres follows to vehicle 9's
        // tyre 2.
        vehicles.next();
        QCOMPARE(vehicles.integer("ID"), 9);
        QCOMPARE(tyres.integer("ID"), 2);
    }

    // A detail row belongs to a vehicle: without a current one there is no new row and no post.
    void detailRowNeedsItsMasterRow()
    {
        Dataset vehicles(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        Dataset tyres(Schema::table(QStringLiteral("Gume")));
        tyres.setMaster(&vehicles, "IDVozilo", "ID");
        vehicles.loadRows({vehicle(7, "A")});
        tyres.loadRows({});
        // Inserting into the detail needs a current master row that has a key.
        QVERIFY(tyres.canInsert());
        vehicles.filterRecord = [](const Record&) { return false; };
        // Filtering out every vehicle leaves no current master row, so append throws and tyres
        // stays in Browse.
        vehicles.setFiltered(true);
        QVERIFY(!tyres.canInsert());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tyres.append());
        QCOMPARE(tyres.state(), Dataset::State::Browse);
        vehicles.setFiltered(false);
        // The master is now inserting a row with no key, so insert is refused too.
        vehicles.append(); // a new vehicle has no key yet
        QVERIFY(!tyres.canInsert());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tyres.insert());
    }

    // Cancelling a new row goes back to the row that was current before it, wherever the row was added.
    void cancelledNewRowReturnsToThePriorRow()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        d.loadRows({vehicle(1, "A"), vehicle(2, "B"), vehicle(3, "C")});
        // Both append and insert are checked, from the same current row.
        d.locate("ID", 2);
        d.append();
        d.cancel();
        QCOMPARE(d.integer("ID"), 2);
        d.insert();
        d.cancel();
        QCOMPARE(d.integer("ID"), 2);
    }

    void disabledControlsAnnounceOnce()
    {
        Dataset d(Schema::table(QStringLiteral("Vozilo_Osnovno")));
        std::vector<QVector<QVariant>> rows;
        // Brands are padded to three digits (B001 … B050) so that text order matches ID order.
        for (int i = 1; i <= 50; ++i)
            rows.push_back(vehicle(i, QString("B%1").arg(i, 3, 10, QChar('0'))));
        d.loadRows(std::move(rows));
        QSignalSpy changes(&d, &Dataset::dataChanged);
        // While controls are disabled, the 50 moves emit no dataChanged. enableControls then emits
        // exactly one.
        d.disableControls();
        for (d.first(); !d.eof(); d.next()) { }
        QCOMPARE(changes.count(), 0);
        d.enableControls();
        QCOMPARE(changes.count(), 1);
        // The loop stops at eof without moving past the last row, which is at zero-based position
        // 49.
        QCOMPARE(d.recNo(), 49);
    }
};

QTEST_GUILESS_MAIN(tst_Dataset)
#include "tst_Dataset.moc"
