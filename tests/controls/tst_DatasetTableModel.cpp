/*
 * Checks DatasetTableModel and DataGrid, which show one dataset as rows through a list of column
 * definitions. The data module is seeded with two vehicles and three tyres, two of them on the
 * first. The tyre dataset shows only the current vehicle's tyres, and the model must stay
 * consistent under QAbstractItemModelTester while it moves, inserts, posts and cancels. Cell edits
 * go through setData into the row they belong to, and values are shown and read in the default
 * locale. The grid keeps its current index and the dataset's record in step, including when a
 * navigator posts or cancels an open cell and when only the keyboard drives it.
 */
#include "controls/DBNavigator.h"
#include "controls/DataGrid.h"
#include "controls/DatasetTableModel.h"
#include "support/DataModuleFixture.h"
#include "support/VehicleFixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtTest>

using namespace VehicleFixture;

namespace {

// Tip_Gume's entry fills every slot and ends with four drop-down choices, one of them empty; the
// true in Ukupno's fifth slot makes that column read-only, as the editing test checks.
QList<GridColumn> tyreColumns()
{
    return {
        {QStringLiteral("Tire type"),
         QStringLiteral("Tip_Gume"),
         80,
         Qt::AlignLeft | Qt::AlignVCenter,
         false,
         {},
         {},
         {QStringLiteral("Summer"), QStringLiteral("Winter"), QStringLiteral("S-W"), QString()}},
        {QStringLiteral("Manufacturer"), QStringLiteral("Proizvodac")},
        {QStringLiteral("Fitting (date)"), QStringLiteral("Montaza_Datum")},
        {QStringLiteral("Fitting (km/mil)"), QStringLiteral("Montaza_KM"), 0, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Sum km/m"), QStringLiteral("Ukupno"), 0, Qt::AlignRight | Qt::AlignVCenter, true},
    };
}

} // namespace

class tst_DatasetTableModel : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init()
    {
        createDataModule();
        m_first = addVehicle(*m_db, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("ZG-1"));
        m_second = addVehicle(*m_db, QStringLiteral("Fiat"), QStringLiteral("Punto"), QStringLiteral("ZG-2"));
        // Two tyres on the first vehicle and one on the second give 2 rows, then 1 after moving to
        // the next vehicle.
        addTyre(*m_db, m_first, QStringLiteral("2023-04-01"), QStringLiteral("Sava"), 12000);
        addTyre(*m_db, m_first, QStringLiteral("2023-11-01"), QStringLiteral("Pirelli"), 19000);
        addTyre(*m_db, m_second, QStringLiteral("2024-01-15"), QStringLiteral("Michelin"), 500);
        m_dm->SignedInUser = QStringLiteral("ana");
        m_dm->openAllTables();
    }
    void cleanup()
    {
        // The default locale is reset because one test sets German, and the change would otherwise
        // carry into later tests.
        QLocale::setDefault(QLocale::c());
        destroyDataModule();
    }

    // The tester watches every signal while the dataset moves, inserts, edits, posts and cancels.
    void modelStaysConsistentThroughDatasetChanges()
    {
        DatasetTableModel model(m_dm->TGume, tyreColumns());
        // QtTest reporting turns any inconsistent signal into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        // Moving the vehicle narrows the tyres to the single Michelin row.
        m_dm->TVozilo_Osnovno.next();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Michelin"));
        // The inserted row becomes row 0, the current one, marked '*' in the vertical header.
        m_dm->TGume.insert();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.currentRow(), 0);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
        // setData writes into the inserted record; after post the row count stays 2 and the
        // database holds two tyres for the second vehicle.
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Sava")));
        QVERIFY(model.setData(model.index(0, 2), QStringLiteral("2024-02-01")));
        m_dm->TGume.post();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume WHERE IDVozilo=%1").arg(m_second)),
                 QStringLiteral("2"));
        // Inserting and then cancelling leaves the count as before.
        m_dm->TGume.insert();
        m_dm->TGume.cancel();
        QCOMPARE(model.rowCount(), 2);
        // While controls are disabled the move need not reach the model; after enableControls it
        // must show the first vehicle's two tyres, Pirelli in row 1.
        m_dm->TVozilo_Osnovno.disableControls();
        m_dm->TVozilo_Osnovno.first();
        m_dm->TVozilo_Osnovno.enableControls();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Pirelli"));
    }

    void cellsShowValuesInTheUsersLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // 12345000 units is 1234.5, since money is held in ten-thousandths.
        addMaintenance(*m_db, m_first, QStringLiteral("2024-03-05"), QStringLiteral("N1"), QStringLiteral("R1"),
                       12345000);
        m_dm->open(m_dm->TOdrz);
        DatasetTableModel model(m_dm->TOdrz,
                                {{QStringLiteral("Service (date)"), QStringLiteral("Datum_Servisa")},
                                 {QStringLiteral("Cost"), QStringLiteral("Iznos")}});
        // Under German the date reads dd.MM.yyyy and the amount uses a decimal comma.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("05.03.2024"));
        QCOMPARE(model.index(0, 1).data().toString(), Money::fromUnits(12345000).toDisplayString(QLocale()));
        QVERIFY(model.index(0, 1).data().toString().contains(QLatin1Char(',')));

        DatasetTableModel tyres(m_dm->TGume, tyreColumns());
        QCOMPARE(tyres.index(1, 3).data().toString(), QStringLiteral("19000")); // no grouping for counts
        // Typed in the user's own forms.
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("10,5")));
        // '10,5' becomes 105000 units.
        QCOMPARE(m_dm->TOdrz.money(QStringLiteral("Iznos")), Money::fromUnits(105000));
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("07.03.2024")));
        QCOMPARE(m_dm->TOdrz.dateTime(QStringLiteral("Datum_Servisa")).date(), QDate(2024, 3, 7));
        // Unreadable text is refused and setData returns false.
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("not a date")));
    }

    void editingACellEditsTheRowItBelongsTo()
    {
        DatasetTableModel model(m_dm->TGume, tyreColumns());
        // The dataset starts on row 0, so editing row 1 must first move it there.
        QCOMPARE(m_dm->TGume.recNo(), 0);
        // Unchanged text from a closing editor starts no edit.
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Pirelli")));
        QCOMPARE(m_dm->TGume.state(), Dataset::State::Browse);
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Goodyear")));
        QCOMPARE(m_dm->TGume.recNo(), 1);
        QCOMPARE(m_dm->TGume.state(), Dataset::State::Edit);
        QCOMPARE(m_dm->TGume.text(QStringLiteral("Proizvodac")), QStringLiteral("Goodyear"));
        // 'I' marks the row being edited, as '*' marks an inserted one.
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("I"));
        // Read-only columns and the database's key are not editable.
        QVERIFY(!(model.flags(model.index(0, 4)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 4), QStringLiteral("5")));
        QVERIFY(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
        // setReadOnly takes editability away from every column.
        model.setReadOnly(true);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QCOMPARE(DatasetTableModel::headerText(QStringLiteral("MOT test && insurance")),
                 QStringLiteral("MOT test & insurance"));
    }

    void editorsTakeAtMostTheFieldsWidth()
    {
        // The grid's own delegate builds editors from the column definitions; unique_ptr owns each
        // one since no view holds them.
        DataGrid grid(m_dm->TGume, tyreColumns());
        QAbstractItemDelegate* delegate = grid.itemDelegate();
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> text(delegate->createEditor(&grid, option, grid.model()->index(0, 1)));
        auto* line = qobject_cast<QLineEdit*>(text.get());
        QVERIFY(line);
        // The plain column's editor is limited to Proizvodac's width of 50.
        QCOMPARE(line->maxLength(), 50);
        std::unique_ptr<QWidget> pick(delegate->createEditor(&grid, option, grid.model()->index(0, 0)));
        auto* combo = qobject_cast<QComboBox*>(pick.get());
        QVERIFY(combo);
        // A column with choices gets an editable combo box holding its four choices and limited to
        // Tip_Gume's width of 20, so a value outside the list can still be typed and stored.
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->lineEdit()->maxLength(), 20);
        combo->setEditText(QStringLiteral("All-season"));
        delegate->setModelData(combo, grid.model(), grid.model()->index(0, 0));
        QCOMPARE(m_dm->TGume.text(QStringLiteral("Tip_Gume")), QStringLiteral("All-season"));
    }

    void gridCursorAndDatasetMoveTogether()
    {
        DataGrid grid(m_dm->TGume, tyreColumns());
        grid.setWholeRowSelection(true);
        grid.show();
        QCOMPARE(grid.currentIndex().row(), 0);
        // Moving the grid's current index moves the dataset's record, and moving the dataset moves
        // the grid back.
        grid.setCurrentIndex(grid.model()->index(1, 2));
        QCOMPARE(m_dm->TGume.recNo(), 1);
        m_dm->TGume.first();
        QCOMPARE(grid.currentIndex().row(), 0);
        // After the vehicle changes, the grid shows that vehicle's single tyre and its cursor
        // returns to row 0.
        m_dm->TVozilo_Osnovno.next();
        QCOMPARE(grid.model()->rowCount(), 1);
        QCOMPARE(grid.currentIndex().row(), 0);
        // Horizontal headers take the column titles.
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Fitting (date)"));
    }

    // The navigator's buttons take no focus: a cell still open when Post is
    // clicked has its text posted, and Cancel drops it.
    void navigatorPostTakesTheOpenCell()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new DataGrid(m_dm->TGume, tyreColumns());
        auto* nav = new DBNavigator(m_dm->TGume, DBNavigator::AllButtons);
        layout->addWidget(nav);
        layout->addWidget(grid);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The Post pass writes 'Nokian'; the Cancel pass types 'Dropped', and the field must still
        // read 'Nokian'.
        for (const bool post : {true, false}) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 1));
            grid->edit(grid->currentIndex());
            // edit opens the editor and gives it the focus, so the focused widget is the cell's
            // line edit.
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, post ? QStringLiteral("Nokian") : QStringLiteral("Dropped"));
            nav->click(post ? DBNavigator::Post : DBNavigator::Cancel);
            QCOMPARE(m_dm->TGume.state(), Dataset::State::Browse);
            QCOMPARE(m_dm->TGume.text(QStringLiteral("Proizvodac")), QStringLiteral("Nokian"));
        }
        // Only the posted name reaches the database, once.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume WHERE Proizvodac='Nokian'")),
                 QStringLiteral("1"));
    }

    // Keys alone: Insert adds a row, a typed key replaces the cell (drop-down
    // cells too), Enter closes the cell and a second Enter posts the row,
    // Ctrl+Del deletes it after asking.
    void gridIsWorkedByKeyboard()
    {
        DataGrid grid(m_dm->TGume, tyreColumns());
        int asked = 0;
        bool answer = false;
        // Each Ctrl+Del asks; the first answer is no and the second yes, so two questions remove
        // one row.
        grid.confirmDelete = [&] {
            ++asked;
            return answer;
        };
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        auto typeIntoFirstCell = [&](const QString& text) {
            // recNo is the model row of the current record, so the cell opened is the current
            // record's first column.
            grid.setCurrentIndex(grid.model()->index(m_dm->TGume.recNo(), 0));
            // A printable key opens the cell with that character; toLatin1 turns the first
            // character into the key sent.
            QTest::keyClick(&grid, text.at(0).toLatin1());
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor && editor != &grid);
            QTest::keyClicks(editor, text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(QApplication::focusWidget() == &grid); // the cell closes from the event loop
            // After the cell closes the row is still being edited; only the grid's own Return
            // posts it.
            QCOMPARE(m_dm->TGume.isEditing(), true);
            QTest::keyClick(&grid, Qt::Key_Return);
            QCOMPARE(m_dm->TGume.state(), Dataset::State::Browse);
        };
        // Insert on the grid starts a new record.
        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(m_dm->TGume.state(), Dataset::State::Insert);
        typeIntoFirstCell(QStringLiteral("Winter"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume WHERE Tip_Gume='Winter'")),
                 QStringLiteral("1"));
        // The second call has no Insert before it, so it types into the current record's drop-down
        // cell.
        typeIntoFirstCell(QStringLiteral("S-W"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume WHERE Tip_Gume='S-W'")), QStringLiteral("1"));
        const int rows = m_dm->TGume.recordCount();
        for (const bool yes : {false, true}) {
            answer = yes;
            QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        }
        QCOMPARE(asked, 2);
        // One row fewer and no S-W row left show that the yes answer deleted the current record.
        QCOMPARE(m_dm->TGume.recordCount(), rows - 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume WHERE Tip_Gume='S-W'")), QStringLiteral("0"));
    }

private:
    // Values returned by addVehicle, used to add tyres and matched against Gume.IDVozilo when
    // counting.
    int m_first = 0;
    int m_second = 0;
};

QTEST_MAIN(tst_DatasetTableModel)
#include "tst_DatasetTableModel.moc"
