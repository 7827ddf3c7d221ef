/*
 * Builds the detail vehicle window over the shared data module. The constructor lays out a header
 * bound to the vehicle table and five tab pages. Each page gets one or two blocks from section(),
 * which creates a grid, navigator and pop-up menu for one detail table and stores them into ui
 * through reference parameters. The two cost pages also get a search column whose buttons call
 * DetailActions. Each grid's menu text is refreshed through a member-function pointer just before
 * it opens, and closing runs through reject(), which settles pending edits first.
 */
#include "vehicle/TFDetaljno.h"

#include "controls/DBImage.h"
#include "controls/DBNavigator.h"
#include "controls/DBShadowText.h"
#include "controls/DataGrid.h"
#include "controls/DatasetTableModel.h"
#include "controls/ErrorGuard.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "vehicle/DetailActions.h"

#include <QAction>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Numbers are right-aligned, text and dates left, all centred vertically.
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;

// Column sets per detail table, in display order: heading, field and width in pixels, then, where
// given, alignment, a flag and a background colour (set only on the sum columns), and for tire
// type a pick list whose trailing empty entry offers a blank value.
QList<GridColumn> tyreColumns()
{
    QList<GridColumn> c;
    c.append({QStringLiteral("Tire type"),
              Fields::Gume::Tip_Gume,
              80,
              Left,
              false,
              {},
              {},
              {QStringLiteral("Summer"), QStringLiteral("Winter"), QStringLiteral("S-W"), QString()}});
    c.append({QStringLiteral("Manufacturer"), Fields::Gume::Proizvodac, 110});
    c.append({QStringLiteral("Fitting (date)"), Fields::Gume::Montaza_Datum, 95});
    c.append({QStringLiteral("Fitting (km/mil)"), Fields::Gume::Montaza_KM, 100, Right});
    c.append({QStringLiteral("Removed (date)"), Fields::Gume::Demontaza_Datum, 100});
    c.append({QStringLiteral("Removed (km/mi)"), Fields::Gume::Demontaza_KM, 105, Right});
    c.append({QStringLiteral("Speed (mark)"), Fields::Gume::IND_Oznaka, 85});
    c.append({QStringLiteral("Speed (value)"), Fields::Gume::IND_Brzina, 90, Right});
    c.append({QStringLiteral("Sum km/m"), Fields::Gume::Ukupno, 80, Right, true, QColor(0xF0, 0xF0, 0xF0)});
    return c;
}

QList<GridColumn> maintenanceColumns()
{
    return {
        {QStringLiteral("Service (km/mil)"), Fields::Odrzavanje::Servis_Na, 105, Right},
        {QStringLiteral("Service (date)"), Fields::Odrzavanje::Datum_Servisa, 95},
        {QStringLiteral("Order no."), Fields::Odrzavanje::Broj_Narudzbe, 110},
        {QStringLiteral("Invoice no."), Fields::Odrzavanje::Broj_Racuna, 110},
        {QStringLiteral("Cost ($, \u20AC...)"), Fields::Odrzavanje::Iznos, 95, Right},
    };
}

QList<GridColumn> repairColumns()
{
    return {
        {QStringLiteral("Description"), Fields::Popravci::Opis_Kvara, 190},
        {QStringLiteral("Date"), Fields::Popravci::Datum_Servisa, 95},
        {QStringLiteral("Order no."), Fields::Popravci::Br_Narudbe, 95},
        {QStringLiteral("Invoice no."), Fields::Popravci::Br_Racuna, 95},
        {QStringLiteral("Cost ($, \u20AC...)"), Fields::Popravci::Iznos, 95, Right},
    };
}

QList<GridColumn> feeColumns()
{
    return {
        {QStringLiteral("Date"), Fields::OsigPreg::Datum, 95},
        {QStringLiteral("MOT test fee"), Fields::OsigPreg::Teh_preg, 95, Right},
        {QStringLiteral("Insurance fees"), Fields::OsigPreg::Osiguranje, 100, Right},
        {QStringLiteral("Cost ($, \u20AC...)"), Fields::OsigPreg::Ukupno, 95, Right, true, QColor(0xF0, 0xF0, 0xF0)},
    };
}

QList<GridColumn> leasingColumns()
{
    return {
        {QStringLiteral("Installment"), Fields::Leasing::Br_Rate, 80, Right},
        {QStringLiteral("Invoice no."), Fields::Leasing::Br_Racuna, 120},
        {QStringLiteral("Cost ($, \u20AC...)"), Fields::Leasing::Cijena, 95, Right},
    };
}

QList<GridColumn> otherColumns()
{
    return {
        {QStringLiteral("Description"), Fields::OstaliTroskovi::Opis_Troska, 170},
        {QStringLiteral("Date"), Fields::OstaliTroskovi::Datum, 95},
        {QStringLiteral("Cost"), Fields::OstaliTroskovi::Cijena, 80, Right},
    };
}

QList<GridColumn> mileageColumns()
{
    return {
        {QStringLiteral("MM/YY"), Fields::Kilometri::MjsGod, 60},
        {QStringLiteral("Start mileage"), Fields::Kilometri::Pocetno_Stanje, 90, Right},
        {QStringLiteral("End mileage"), Fields::Kilometri::Zavrsno_Stanje, 85, Right},
        {QStringLiteral("Total "), Fields::Kilometri::Ukupno, 65, Right, true, QColor(0xF0, 0xF0, 0xF0)},
        {QStringLiteral("Fuel (lit/gal)"), Fields::Kilometri::Lit, 85, Right},
        {QStringLiteral("Cost"), Fields::Kilometri::Trosak, 70, Right},
    };
}

// Minimum grid width with room for every column: 40 pixels of chrome plus the column widths.
// Example: the tire columns sum to 845, so the tire grid is at least 885 wide.
int gridWidth(const QList<GridColumn>& columns)
{
    int w = 40; // row marker, frame and scroll bar
    for (const GridColumn& c : columns)
        w += c.width;
    return w;
}

} // namespace

TFDetaljno::TFDetaljno(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FDetaljno"));
    setWindowTitle(QStringLiteral("Detail vehicle info"));
    setModal(true);

    // The default question goes to the data module's message port; section() reads this member
    // each time a delete is asked, so replacing it after construction still takes effect.
    askDeleteRecord = [&dm] {
        return dm.ports().messages->askOkCancel(QStringLiteral("Delete record?"), QStringLiteral("Confirm"));
    };

    ui.Pages = new QTabWidget(this);
    ui.Pages->setObjectName(QStringLiteral("PageControl"));

    // "Tire fitting"
    {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        // section() writes the new grid, navigator, menu and menu item into these ui fields
        // through its reference parameters, so they are set only once the call returns.
        layout->addWidget(section(QStringLiteral("Tire fitting"), dm.TGume, ui.GridGume, ui.NavGume, ui.POPGume,
                                  ui.AutorGume, &TFDetaljno::POPGumePopup));
        ui.Pages->addTab(page, QStringLiteral("Tire fitting"));
        // Reading ui.GridGume here relies on section() having just filled it.
        ui.GridGume->setMinimumWidth(gridWidth(tyreColumns()));
    }
    // "Regular maintenance"
    {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        // Stretch 1 gives the grid all the width the fixed-width search column leaves.
        layout->addWidget(section(QStringLiteral("Regular maintenance"), dm.TOdrz, ui.GridOdrz, ui.NavOdrz, ui.POPOdrz,
                                  ui.AutorOdrz, &TFDetaljno::POPOdrzPopup),
                          1);
        // searchColumn() fills these ui pointers the same way, which is why the buttons are
        // connected only after it returns.
        layout->addWidget(searchColumn(ui.ENar, ui.Button1, ui.ERac, ui.Button2, ui.BitBtn2));
        ui.Pages->addTab(page, QStringLiteral("Regular maintenance"));
        ui.GridOdrz->setMinimumWidth(gridWidth(maintenanceColumns()));
        ErrorGuard::connect(ui.Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
        ErrorGuard::connect(ui.Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
        ErrorGuard::connect(ui.BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    }
    // "Additional repairs"
    {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        layout->addWidget(section(QStringLiteral("Additional repairs"), dm.TPopravci, ui.GridPop, ui.NavPop, ui.POPPop,
                                  ui.AutorPop, &TFDetaljno::POPPopPopup),
                          1);
        layout->addWidget(searchColumn(ui.ENar2, ui.Button3, ui.ERac2, ui.Button4, ui.BitBtn3));
        ui.Pages->addTab(page, QStringLiteral("Additional repairs"));
        ui.GridPop->setMinimumWidth(gridWidth(repairColumns()));
        ErrorGuard::connect(ui.Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
        ErrorGuard::connect(ui.Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
        ErrorGuard::connect(ui.BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    }
    // "MOT test, insurance  && leasing"
    {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        // Stretch factors 4 and 3 share the page's spare width between the fee and leasing grids
        // in that ratio.
        layout->addWidget(section(QStringLiteral("MOT test & insurance"), dm.TOsigPreg, ui.GridPregl, ui.NavPregl,
                                  ui.POPPregl, ui.AutorPregl, &TFDetaljno::POPPreglPopup),
                          4);
        layout->addWidget(section(QStringLiteral("Leasing"), dm.TLeasing, ui.GridLeas, ui.NavLeas, ui.POPLeas,
                                  ui.AutorLeas, &TFDetaljno::POPLeasPopup),
                          3);
        // A doubled ampersand shows as one; a single one would mark a keyboard shortcut in the tab
        // title.
        ui.Pages->addTab(page, QStringLiteral("MOT test, insurance  && leasing"));
        ui.GridPregl->setMinimumWidth(gridWidth(feeColumns()));
        ui.GridLeas->setMinimumWidth(gridWidth(leasingColumns()));
    }
    // "Other expenses, milage && fuel "
    {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        layout->addWidget(section(QStringLiteral("Other expenses"), dm.TOstali, ui.GridOst, ui.NavOst, ui.POPOst,
                                  ui.AutorOst, &TFDetaljno::POPOstPopup),
                          3);
        // Here the ratio is reversed: 3 for other expenses, 4 for mileage and fuel.
        layout->addWidget(section(QStringLiteral("Mileage and fuel"), dm.TKilometri, ui.GridKilo, ui.NavKilo,
                                  ui.POPKilo, ui.AutorKilo, &TFDetaljno::POPKiloPopup),
                          4);
        ui.Pages->addTab(page, QStringLiteral("Other expenses, milage && fuel "));
        ui.GridOst->setMinimumWidth(gridWidth(otherColumns()));
        ui.GridKilo->setMinimumWidth(gridWidth(mileageColumns()));
    }
    ui.Pages->setCurrentIndex(0);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header());
    outer->addWidget(ui.Pages, 1);
    resize(1000, 660);
}

// Builds the vehicle header: brand, series, plates and a navigator stacked on the left with the
// navigator pushed to the bottom, then the three pictures in a row.
QWidget* TFDetaljno::header()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* texts = new QVBoxLayout;
    ui.Marka = new DBShadowText(m_dm.TVozilo_Osnovno, Fields::Vozilo_Osnovno::Marka_Vozila);
    QFont brand = ui.Marka->font();
    brand.setPointSize(22);
    brand.setBold(true);
    ui.Marka->setFont(brand);
    ui.Marka->setTextColor(QColor(0, 0, 128));

    ui.Tip = new DBShadowText(m_dm.TVozilo_Osnovno, Fields::Vozilo_Osnovno::Tip_Vozila);
    QFont series = ui.Tip->font();
    series.setPointSize(15);
    series.setBold(true);
    ui.Tip->setFont(series);
    ui.Tip->setTextColor(QColor(0, 0, 128));

    ui.Registracija = new DBShadowText(m_dm.TVozilo_Osnovno, Fields::Vozilo_Osnovno::Registracija);
    // The plate number uses the system's fixed-width font so its characters line up.
    QFont plates = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    plates.setPointSize(20);
    plates.setBold(true);
    ui.Registracija->setFont(plates);
    ui.Registracija->setTextColor(QColor(128, 0, 0));

    // Move buttons only, the first/prior/next/last of the header's navigator; the header offers no
    // insert or delete.
    ui.NavVozilo = new DBNavigator(m_dm.TVozilo_Osnovno, DBNavigator::MoveButtons);
    ui.NavVozilo->setObjectName(QStringLiteral("NavVozilo"));
    // The grids have their own keys; the vehicle is moved by keyboard only here.
    ui.NavVozilo->setTabReachable(true);

    texts->addWidget(ui.Marka);
    texts->addWidget(ui.Tip);
    texts->addWidget(ui.Registracija);
    texts->addStretch(1);
    texts->addWidget(ui.NavVozilo);
    layout->addLayout(texts, 1);

    // Pointers to the ui fields let the loop create the three pictures and store each in its own
    // member; picture i is bound to field Slika(i+1) and given that name as its object name.
    DBImage** boxes[] = {&ui.Slika1, &ui.Slika2, &ui.Slika3};
    for (int i = 0; i < 3; ++i) {
        auto* image = new DBImage(m_dm.TVozilo_Osnovno, QStringLiteral("Slika%1").arg(i + 1));
        image->setObjectName(QStringLiteral("Slika%1").arg(i + 1));
        image->setFrameShape(QFrame::Box); // an empty slot still shows where its picture goes
        image->setLineWidth(1);
        // 153 plus 2: the one-pixel box frame takes a pixel on each side around the picture area.
        image->setFixedSize(153 + 2, 153 + 2);
        *boxes[i] = image;
        layout->addWidget(image);
    }
    return box;
}

// Makes one block of heading, navigator and grid for a detail table and returns it unparented; the
// caller's layout takes it over when adding it.
QWidget* TFDetaljno::section(const QString& heading, Dataset& table, DataGrid*& grid, DBNavigator*& navigator,
                             QMenu*& menu, QAction*& item, void (TFDetaljno::*popup)())
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(heading, box);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    title->setTextFormat(Qt::PlainText);

    QList<GridColumn> columns;
    // The column set is chosen by the table's name; any name not listed, the mileage table's
    // included, gets the mileage columns.
    const QString name = table.table().name;
    if (name == QLatin1String("Gume"))
        columns = tyreColumns();
    else if (name == QLatin1String("Odrzavanje"))
        columns = maintenanceColumns();
    else if (name == QLatin1String("Popravci"))
        columns = repairColumns();
    else if (name == QLatin1String("OsigPreg"))
        columns = feeColumns();
    else if (name == QLatin1String("Leasing"))
        columns = leasingColumns();
    else if (name == QLatin1String("OstaliTroskovi"))
        columns = otherColumns();
    else
        columns = mileageColumns();

    grid = new DataGrid(table, columns, box);
    // Example: the table named Gume gives a grid object named GridGume.
    grid->setObjectName(QStringLiteral("Grid") + name);
    navigator = new DBNavigator(table, DBNavigator::AllButtons, box);
    // An empty askDeleteRecord deletes without asking; the grid shares the navigator's very
    // callable, so both ask the same question.
    navigator->confirmDelete = [this] { return askDeleteRecord ? askDeleteRecord() : true; };
    grid->confirmDelete = navigator->confirmDelete;
    navigator->setGrid(grid);

    // The menu is parented to the grid, which owns it; item is its single, disabled entry, whose
    // text is replaced before each opening.
    menu = new QMenu(grid);
    item = menu->addAction(QStringLiteral("Last change: "));
    item->setEnabled(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Local copies put the widget pointers themselves into the lambda rather than the reference
    // parameters, which refer to ui fields.
    DataGrid* g = grid;
    QMenu* m = menu;
    connect(grid, &QWidget::customContextMenuRequested, this, [this, g, m, popup](const QPoint& pos) {
        (this->*popup)();
        m->popup(g->viewport()->mapToGlobal(pos));
    });

    layout->addWidget(title);
    layout->addWidget(navigator);
    layout->addWidget(grid, 1);
    return box;
}

// Builds the 170-pixel column of two search boxes and a total button for a cost page, writing the
// widgets into the caller's ui fields through the reference parameters.
QWidget* TFDetaljno::searchColumn(QLineEdit*& order, QPushButton*& orderSearch, QLineEdit*& invoice,
                                  QPushButton*& invoiceSearch, QPushButton*& total)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto searchBox = [column](const QString& caption, QLineEdit*& edit, QPushButton*& button) {
        auto* box = new QGroupBox(caption, column);
        auto* l = new QVBoxLayout(box);
        edit = new QLineEdit(box);
        button = new QPushButton(QStringLiteral("Search"), box);
        // Not auto-default, so no button becomes the dialog's default and Enter in the box is left
        // to the connection below.
        button->setAutoDefault(false);
        // Enter in the field runs its search.
        QPushButton* b = button;
        QObject::connect(edit, &QLineEdit::returnPressed, b, &QPushButton::click);
        l->addWidget(edit);
        l->addWidget(button);
        return box;
    };
    layout->addSpacing(QFontMetrics(font()).height() + 8);
    layout->addWidget(searchBox(QStringLiteral("Order no."), order, orderSearch));
    layout->addWidget(searchBox(QStringLiteral("Invoice no."), invoice, invoiceSearch));
    total = new QPushButton(QStringLiteral("&Total expense"), column);
    total->setAutoDefault(false);
    layout->addWidget(total);
    layout->addStretch(1);
    column->setFixedWidth(170);
    return column;
}

void TFDetaljno::showEvent(QShowEvent* event)
{
    // The base call comes first so the dialog is shown before focus moves; on a page with two
    // grids, findChild returns the first one it meets among the page's descendants.
    QDialog::showEvent(event);
    // Each opening starts in the grid of the page in front, ready for its keys.
    if (QWidget* page = ui.Pages->currentWidget())
        if (auto* grid = page->findChild<DataGrid*>())
            grid->setFocus(Qt::OtherFocusReason);
}

// Escape reaches the dialog only when the focused control leaves it unhandled; QDialog's own
// handling would call reject() and close, so here it is accepted and dropped.
void TFDetaljno::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Grids first, so a cell still open in an editor reaches its table; then every detail table is
// brought back to browse mode. A refusal at either step returns early and the window stays open,
// as QDialog::reject runs only when ErrorGuard::run returns true.
void TFDetaljno::reject()
{
    for (DataGrid* grid : {ui.GridGume, ui.GridOdrz, ui.GridPop, ui.GridPregl, ui.GridLeas, ui.GridOst, ui.GridKilo})
        if (!grid->finishPendingEdit(true))
            return;
    const bool settled = ErrorGuard::run([this] {
        for (Dataset* table : m_dm.detailTables())
            table->checkBrowseMode();
    });
    if (settled)
        QDialog::reject();
}

// Each search button passes its page's table, the number field and the text typed above it; the
// message shown or the new current row is the visible result.
void TFDetaljno::Button1Click()
{
    DetailActions::searchNumber(m_dm, m_dm.TOdrz, Fields::Odrzavanje::Broj_Narudzbe, ui.ENar->text(),
                                QStringLiteral("Search orders"));
}

void TFDetaljno::Button2Click()
{
    DetailActions::searchNumber(m_dm, m_dm.TOdrz, Fields::Odrzavanje::Broj_Racuna, ui.ERac->text(),
                                QStringLiteral("Search invoice"));
}

void TFDetaljno::Button3Click()
{
    DetailActions::searchNumber(m_dm, m_dm.TPopravci, Fields::Popravci::Br_Narudbe, ui.ENar2->text(),
                                QStringLiteral("Search orders"));
}

void TFDetaljno::Button4Click()
{
    DetailActions::searchNumber(m_dm, m_dm.TPopravci, Fields::Popravci::Br_Racuna, ui.ERac2->text(),
                                QStringLiteral("Search invoice"));
}

// The total covers the page table's cost column for the current vehicle; DetailActions shows it in
// a box with this title.
void TFDetaljno::BitBtn2Click()
{
    DetailActions::totalExpense(m_dm, m_dm.TOdrz, Fields::Odrzavanje::Iznos,
                                QStringLiteral("Total expenses (regular maintenance)"));
}

void TFDetaljno::BitBtn3Click()
{
    DetailActions::totalExpense(m_dm, m_dm.TPopravci, Fields::Popravci::Iznos,
                                QStringLiteral("Total expenses (additional repairs)"));
}

// Each popup member below passes its own table and menu item, so the seven menus never share text.
void TFDetaljno::showLastChange(Dataset& table, QAction* item)
{
    QString text = LastChangeText(table);
    // A user name with an ampersand must not turn into an accelerator.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    item->setText(text);
}

// Called by the context-menu lambda in section() just before the tire grid's menu opens.
void TFDetaljno::POPGumePopup() { showLastChange(m_dm.TGume, ui.AutorGume); }
void TFDetaljno::POPOdrzPopup() { showLastChange(m_dm.TOdrz, ui.AutorOdrz); }
void TFDetaljno::POPPopPopup() { showLastChange(m_dm.TPopravci, ui.AutorPop); }
void TFDetaljno::POPPreglPopup() { showLastChange(m_dm.TOsigPreg, ui.AutorPregl); }
void TFDetaljno::POPLeasPopup() { showLastChange(m_dm.TLeasing, ui.AutorLeas); }
void TFDetaljno::POPOstPopup() { showLastChange(m_dm.TOstali, ui.AutorOst); }
void TFDetaljno::POPKiloPopup() { showLastChange(m_dm.TKilometri, ui.AutorKilo); }
