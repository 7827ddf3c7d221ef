/*
 * Builds the fixed-size main window: menus, a pop-up of vehicle commands, a read-only grid of the
 * vehicle table, a strip of five check-box filters with a New button, and a three-panel status
 * bar. It installs its own filter predicate on the vehicle table and refreshes the status bar on
 * each dataChanged of that table. Ticking a box or typing re-applies filtering through FILTERI,
 * which makes the table judge rows with TVozilo_OsnovnoFilterRecord. ApplyRights enables commands
 * per right of the signed-in account, and closing the window emits closed. The destructor removes
 * the predicate, since it captures this.
 */
#include "app/TFGlavni.h"

#include "app/FleetListModel.h"
#include "controls/DataGrid.h"
#include "controls/ErrorGuard.h"
#include "controls/GridColumn.h"
#include "controls/ProductInfo.h"
#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/Rights.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <array>

namespace {

// The client height is divided as 444 (grid) + 55 (strip) + 20 (status bar) = 519.
constexpr int ClientWidth = 839;
constexpr int ClientHeight = 519;
constexpr int GridHeight = 444;
constexpr int StripHeight = 55;
constexpr int FilterPanelWidth = 140;

// Adds one menu action with the object name other code finds it by; an empty shortcut is left
// unset.
QAction* item(QMenu* menu, const QString& caption, const QString& objectName, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// The strip and the status bar have fixed pixel widths; a compact face keeps
// their captions whole on every desktop.
QFont compactFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    return font;
}

// Doubles every ampersand so a caption shows it literally instead of underlining the next letter.
// For example, "A&B" becomes "A&&B", which displays as "A&B".
QString withoutAccelerators(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The flags leave a title bar with system menu and close button, and no maximise or resize.
TFGlavni::TFGlavni(TDM1& dm, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                      | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FGlavni"));
    setWindowTitle(ProductInfo::Title);
    createMenus();

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QColor lightYellow(0xFF, 0xFF, 0xE1);
    const QColor navy(0x00, 0x00, 0x80);
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The widths add up to 87+89+134+61+92+100+100+136 = 799 pixels; with the 20-pixel row header
    // that is 819 of the 839-pixel client width.
    QList<GridColumn> columns = {
        {QStringLiteral("Brand name"), Fields::Vozilo_Osnovno::Marka_Vozila, 87, centred, true, lightYellow, navy, {}},
        {QStringLiteral("Series"), Fields::Vozilo_Osnovno::Tip_Vozila, 89, centred, true, lightYellow, navy, {}},
        {QStringLiteral("Model"), Fields::Vozilo_Osnovno::Model_Vozila, 134, left, true, {}, {}, {}},
        {QStringLiteral("Year"), Fields::Vozilo_Osnovno::Godina_Proizvodnje, 61, centred, true, {}, {}, {}},
        {QStringLiteral("License plates"), Fields::Vozilo_Osnovno::Registracija, 92, centred, true, {}, {}, {}},
        {QStringLiteral("Engine type"), Fields::Vozilo_Osnovno::Vrsta_Motora, 100, centred, true, {}, {}, {}},
        {QStringLiteral("Tire size"), Fields::Vozilo_Osnovno::Velicina_Guma, 100, centred, true, {}, {}, {}},
        {QStringLiteral("Sector"), Fields::Vozilo_Osnovno::Sektor, 136, left, true, {}, {}, {}},
    };
    ui.Grid1 = new DataGrid(client);
    ui.Grid1->setFixedColumnWidths(true);
    // The model is parented to the grid and reads dm.TVozilo_Osnovno directly.
    ui.Grid1->setDatasetModel(new FleetListModel(dm.TVozilo_Osnovno, columns, ui.Grid1));
    ui.Grid1->setObjectName(QStringLiteral("Grid1"));
    ui.Grid1->setReadOnly(true);
    ui.Grid1->setWholeRowSelection(true);
    ui.Grid1->setRowMarker(true);
    ui.Grid1->verticalHeader()->setFixedWidth(20);
    ui.Grid1->setFixedHeight(GridHeight);
    ui.Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The double click is re-emitted as this window's Grid1DblClick signal, so the command side
    // connects to the window, not to the grid.
    connect(ui.Grid1, &QAbstractItemView::doubleClicked, this, [this] { emit Grid1DblClick(); });
    // The Author caption is refreshed before the pop-up opens. The click point is in viewport
    // coordinates and is mapped to global coordinates for popup.
    connect(ui.Grid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        ui.PopupMenu1->popup(ui.Grid1->viewport()->mapToGlobal(at));
    });
    column->addWidget(ui.Grid1);
    column->addWidget(createFilterStrip());
    setCentralWidget(client);
    createStatusBar();

    // Fixed client area below the menu bar: list, filter strip and status bar.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // Centres the window on the primary screen's available area; with no screen, the position is
    // left as it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The predicate captures this; the destructor clears it again.
    dm.TVozilo_Osnovno.filterRecord = [this](const Record& record) { return TVozilo_OsnovnoFilterRecord(record); };
    connect(&dm.TVozilo_Osnovno, &Dataset::dataChanged, this, &TFGlavni::DVozilo_OsnovnoDataChange);
    FormCreate();
    // Fills the status bar once for the current state, since no dataChanged may have arrived after
    // the tables opened.
    DVozilo_OsnovnoDataChange();
}

// Clears the predicate so the vehicle table never calls into a destroyed window.
TFGlavni::~TFGlavni() { m_dm.TVozilo_Osnovno.filterRecord = nullptr; }

void TFGlavni::createMenus()
{
    QMenu* motrino = menuBar()->addMenu(QStringLiteral("Motrino"));
    ui.MVozniAdmin = item(motrino, QStringLiteral("User administration..."), QStringLiteral("MVozniAdmin"));
    ui.Promjenalozinke1 = item(motrino, QStringLiteral("Change password..."), QStringLiteral("Promjenalozinke1"));
    motrino->addSeparator();
    ui.Databaseupdate1 = item(motrino, QStringLiteral("Database update"), QStringLiteral("Databaseupdate1"),
                              QKeySequence(QStringLiteral("Ctrl+R")));
    motrino->addSeparator();
    ui.Izlaz2 =
        item(motrino, QStringLiteral("&Quit"), QStringLiteral("Izlaz2"), QKeySequence(QStringLiteral("Alt+F4")));

    QMenu* vehicle = menuBar()->addMenu(QStringLiteral("&Vehicle"));
    ui.MVoziloNovo =
        item(vehicle, QStringLiteral("New..."), QStringLiteral("MVoziloNovo"), QKeySequence(QStringLiteral("Ctrl+N")));
    ui.MVoziloBrisi = item(vehicle, QStringLiteral("Delete..."), QStringLiteral("MVoziloBrisi"),
                           QKeySequence(QStringLiteral("Ctrl+B")));
    vehicle->addSeparator();
    ui.MVoziloOsnovne = item(vehicle, QStringLiteral("&Basic vehicle info..."), QStringLiteral("MVoziloOsnovne"),
                             QKeySequence(QStringLiteral("Ctrl+O")));
    ui.MVoziloDetaljne = item(vehicle, QStringLiteral("&Detail vehicle info..."), QStringLiteral("MVoziloDetaljne"),
                              QKeySequence(QStringLiteral("Ctrl+D")));
    vehicle->addSeparator();
    ui.MVoziloPrint = item(vehicle, QStringLiteral("Export to PDF"), QStringLiteral("MVoziloPrint"),
                           QKeySequence(QStringLiteral("Ctrl+P")));

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    ui.MPretKorisnik = item(search, QStringLiteral("&Vehicle user..."), QStringLiteral("MPretKorisnik"));
    ui.MPretOsiguranje = item(search, QStringLiteral("Insurance policy..."), QStringLiteral("MPretOsiguranje"));
    ui.MPretRegistracija = item(search, QStringLiteral("&License plates..."), QStringLiteral("MPretRegistracija"));
    ui.MPretSasija = item(search, QStringLiteral("VIN..."), QStringLiteral("MPretSasija"));
    ui.MPretUgovor = item(search, QStringLiteral("Contract..."), QStringLiteral("MPretUgovor"));

    QMenu* warnings = menuBar()->addMenu(QStringLiteral("&Warnings"));
    ui.MUpozOsiguranje =
        item(warnings, QStringLiteral("&Insurance policy expiration..."), QStringLiteral("MUpozOsiguranje"));
    ui.MUpozAparat = item(warnings, QStringLiteral("&Fire extinguisher expiration..."), QStringLiteral("MUpozAparat"));
    ui.MUpozRegistracija =
        item(warnings, QStringLiteral("MOT test expiration..."), QStringLiteral("MUpozRegistracija"));
    ui.MUpozServis = item(warnings, QStringLiteral("Annual maintenance..."), QStringLiteral("MUpozServis"));

    QMenu* costs = menuBar()->addMenu(QStringLiteral("&Costs"));
    ui.MVehicleCosts = item(costs, QStringLiteral("&Vehicle costs..."), QStringLiteral("MVehicleCosts"),
                            QKeySequence(QStringLiteral("Ctrl+T")));
    ui.MFleetCosts = item(costs, QStringLiteral("&Fleet costs..."), QStringLiteral("MFleetCosts"),
                          QKeySequence(QStringLiteral("Ctrl+Shift+T")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    ui.EULA1 = item(help, QStringLiteral("Manual"), QStringLiteral("EULA1"));
    ui.Oprogramu2 = item(help, QStringLiteral("About"), QStringLiteral("Oprogramu2"));

    // The pop-up repeats the vehicle commands with their shortcuts shown; the
    // shortcuts act through the main menu while the pop-up is closed.
    ui.PopupMenu1 = new QMenu(this);
    ui.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ui.PVoziloBrisi = item(ui.PopupMenu1, QStringLiteral("Delete..."), QStringLiteral("PVoziloBrisi"),
                           QKeySequence(QStringLiteral("Ctrl+B")));
    ui.PopupMenu1->addSeparator();
    ui.PVoziloOsnovne = item(ui.PopupMenu1, QStringLiteral("&Basic vehice info..."), QStringLiteral("PVoziloOsnovne"),
                             QKeySequence(QStringLiteral("Ctrl+O")));
    ui.PVoziloDetaljne = item(ui.PopupMenu1, QStringLiteral("&Detail vehicle info..."),
                              QStringLiteral("PVoziloDetaljne"), QKeySequence(QStringLiteral("Ctrl+D")));
    ui.PopupMenu1->addSeparator();
    ui.PVoziloPrint = item(ui.PopupMenu1, QStringLiteral("Export to PDF"), QStringLiteral("PVoziloPrint"),
                           QKeySequence(QStringLiteral("Ctrl+P")));
    ui.PopupMenu1->addSeparator();
    ui.Autor1 = item(ui.PopupMenu1, QStringLiteral("Author"), QStringLiteral("Autor1"));
    ui.Autor1->setEnabled(false);
    // WidgetShortcut limits the pop-up's copies of Ctrl+B, Ctrl+O, Ctrl+D and Ctrl+P to the pop-up
    // itself, so they do not clash with the same shortcuts on the main menu.
    for (QAction* action : ui.PopupMenu1->actions())
        action->setShortcutContext(Qt::WidgetShortcut);

    // Ctrl+R reopens all tables through the same call as FormCreate.
    ErrorGuard::connect(ui.Databaseupdate1, &QAction::triggered, this, [this] { Databaseupdate1Click(); });
    connect(ui.Izlaz2, &QAction::triggered, this, &TFGlavni::Izlaz2Click);
    // Opening the pop-up from the menu key also refreshes the Author caption.
    ErrorGuard::connect(ui.PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

QWidget* TFGlavni::createFilterStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("FilterStrip"));
    strip->setFixedHeight(StripHeight);
    strip->setFont(compactFont());
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Builds one fixed-width panel holding a check box over a text field. Both the box and the
    // field re-run FILTERI.
    auto addFilter = [&](QCheckBox*& check, QLineEdit*& input, const QString& caption, const QString& checkName,
                         const QString& inputName) {
        auto* panel = new QWidget(strip);
        panel->setFixedWidth(FilterPanelWidth);
        auto* stack = new QVBoxLayout(panel);
        stack->setContentsMargins(6, 3, 6, 3);
        stack->setSpacing(2);
        check = new QCheckBox(caption, panel);
        check->setObjectName(checkName);
        input = new QLineEdit(panel);
        input->setObjectName(inputName);
        stack->addWidget(check);
        stack->addWidget(input);
        row->addWidget(panel);
        // clicked fires only on user clicks, not on setChecked, so setting a box from code does
        // not refilter.
        ErrorGuard::connect(check, &QCheckBox::clicked, this, [this] { FILTERI(); });
        ErrorGuard::connect(input, &QLineEdit::textChanged, this, [this] { FILTERI(); });
    };
    addFilter(ui.CMarka, ui.EMarka, QStringLiteral("Filter (brand name)"), QStringLiteral("CMarka"),
              QStringLiteral("EMarka"));
    addFilter(ui.CGod, ui.EGod, QStringLiteral("Filter (year)"), QStringLiteral("CGod"), QStringLiteral("EGod"));
    addFilter(ui.CVrsta, ui.EVrsta, QStringLiteral("Filter (engine type)"), QStringLiteral("CVrsta"),
              QStringLiteral("EVrsta"));
    addFilter(ui.CVel, ui.EVel, QStringLiteral("Filter (tire size)"), QStringLiteral("CVel"), QStringLiteral("EVel"));
    addFilter(ui.CSektor, ui.ESektor, QStringLiteral("Filter (sector)"), QStringLiteral("CSektor"),
              QStringLiteral("ESektor"));

    auto* buttonPanel = new QWidget(strip);
    auto* buttonBox = new QHBoxLayout(buttonPanel);
    buttonBox->setContentsMargins(8, 8, 8, 8);
    ui.GNovi = new QPushButton(QStringLiteral("New vehicle"), buttonPanel);
    ui.GNovi->setObjectName(QStringLiteral("GNovi"));
    ui.GNovi->setAutoDefault(false);
    buttonBox->addWidget(ui.GNovi);
    // Stretch 1 gives the button panel whatever the five 140-pixel panels leave: 839 − 700 = 139
    // pixels.
    row->addWidget(buttonPanel, 1);
    return strip;
}

void TFGlavni::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("ST1"));
    bar->setSizeGripEnabled(false);
    bar->setFont(compactFont());
    // Panel widths in pixels; together 145+250+215 = 610.
    const int widths[] = {145, 250, 215};
    for (int i = 0; i < 3; ++i) {
        ui.ST1[i] = new QLabel(bar);
        ui.ST1[i]->setObjectName(QStringLiteral("ST1Panel%1").arg(i + 1));
        ui.ST1[i]->setFixedWidth(widths[i]);
        ui.ST1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ui.ST1[i]->setTextFormat(Qt::PlainText);
        bar->addWidget(ui.ST1[i]);
    }
    // 519 − 444 − 55 = 20 pixels of status bar.
    bar->setFixedHeight(ClientHeight - GridHeight - StripHeight);
}

void TFGlavni::FormCreate() { m_dm.openAllTables(); }

void TFGlavni::DVozilo_OsnovnoDataChange()
{
    const Dataset& vehicles = m_dm.TVozilo_Osnovno;
    // The "#" is printed literally after the count, e.g. "Number of vehicles: 12#".
    ui.ST1[0]->setText(QStringLiteral("Number of vehicles: %1#").arg(vehicles.recordCount()));
    // A panel shows vehicle data only when the table is active and on a record or inserting one;
    // otherwise it reads " , ".
    const bool onRow = vehicles.isActive() && (vehicles.recNo() >= 0 || vehicles.state() == Dataset::State::Insert);
    auto field = [&](const FieldKey& key) { return onRow ? vehicles.text(key) : QString(); };
    ui.ST1[1]->setText(field(Fields::Vozilo_Osnovno::Marka_Vozila) + QLatin1Char(' ')
                       + field(Fields::Vozilo_Osnovno::Tip_Vozila) + QStringLiteral(", ")
                       + field(Fields::Vozilo_Osnovno::Model_Vozila));
}

void TFGlavni::setActiveUser(const QString& user)
{
    // The name is upper-cased by the current locale's rules.
    ui.ST1[2]->setText(QStringLiteral("Active user: ") + QLocale().toUpper(user));
}

void TFGlavni::ApplyRights(const Dataset& account)
{
    // The main-window commands each right enables; a right without any governs nothing.
    std::array<QList<QAction*>, Rights::Count> governs;
    governs[Rights::VozniAdmin] = {ui.MVozniAdmin};
    governs[Rights::VoziloNovo] = {ui.MVoziloNovo};
    governs[Rights::VoziloBrisi] = {ui.MVoziloBrisi, ui.PVoziloBrisi};
    governs[Rights::VoziloOsnovno] = {ui.MVoziloOsnovne, ui.PVoziloOsnovne};
    // The cost views read the same records as the detail window.
    governs[Rights::VoziloDetaljno] = {ui.MVoziloDetaljne, ui.PVoziloDetaljne, ui.MVehicleCosts, ui.MFleetCosts};
    governs[Rights::VoziloPrint] = {ui.MVoziloPrint, ui.PVoziloPrint};
    governs[Rights::PretKorisnik] = {ui.MPretKorisnik};
    governs[Rights::PretOsiguranje] = {ui.MPretOsiguranje};
    governs[Rights::PretRegistracija] = {ui.MPretRegistracija};
    governs[Rights::PretSasija] = {ui.MPretSasija};
    governs[Rights::PretUgovor] = {ui.MPretUgovor};
    governs[Rights::UpozOsiguranje] = {ui.MUpozOsiguranje};
    governs[Rights::UpozAparat] = {ui.MUpozAparat};
    governs[Rights::UpozRegistracija] = {ui.MUpozRegistracija};
    governs[Rights::UpozServis] = {ui.MUpozServis};
    // A right governing several actions sets them all alike, e.g. VoziloBrisi enables or disables
    // both Delete items.
    for (const Right& right : Rights::all) {
        if (governs[size_t(right.id)].isEmpty())
            continue;
        // An empty right counts as not granted.
        const bool granted = account.boolean(QString::fromLatin1(right.field));
        for (QAction* action : governs[size_t(right.id)])
            action->setEnabled(granted);
    }
    // The New button follows the New menu item, so it needs the same VoziloNovo right.
    ui.GNovi->setEnabled(ui.MVoziloNovo->isEnabled());
}

void TFGlavni::Databaseupdate1Click() { m_dm.openAllTables(); }

void TFGlavni::Izlaz2Click() { close(); }

void TFGlavni::PopupMenu1Popup()
{
    const Dataset& vehicles = m_dm.TVozilo_Osnovno;
    // Without a current row, the placeholder keeps the caption's shape with no data.
    const bool onRow = vehicles.isActive() && vehicles.recNo() >= 0;
    ui.Autor1->setText(withoutAccelerators(onRow ? LastChangeText(vehicles) : QStringLiteral("Last change: , ")));
}

void TFGlavni::FILTERI()
{
    // Switching filtering on judges every row anew with the texts as they are
    // now; with no box ticked every vehicle shows, whatever the boxes hold.
    m_dm.TVozilo_Osnovno.setFiltered(ui.CMarka->isChecked() || ui.CGod->isChecked() || ui.CVrsta->isChecked()
                                     || ui.CVel->isChecked() || ui.CSektor->isChecked());
}

bool TFGlavni::filterMatches(const QString& fieldText, const QString& inputText)
{
    // An empty field or an empty input never matches, so a ticked box with empty text hides every
    // row.
    if (fieldText.isEmpty() || inputText.isEmpty())
        return false;
    const QLocale locale;
    // The match is a case-blind substring test, e.g. input "fo" matches "Ford" because "FO" is
    // contained in "FORD".
    return locale.toUpper(fieldText).contains(locale.toUpper(inputText));
}

bool TFGlavni::TVozilo_OsnovnoFilterRecord(const Record& record) const
{
    // Every ticked filter must match for a row to show; unticked filters are ignored.
    if (ui.CMarka->isChecked() && !filterMatches(record.text(Fields::Vozilo_Osnovno::Marka_Vozila), ui.EMarka->text()))
        return false;
    // The year as its decimal digits; an empty year counts as 0.
    if (ui.CGod->isChecked()
        && !filterMatches(QString::number(record.integer(Fields::Vozilo_Osnovno::Godina_Proizvodnje)), ui.EGod->text()))
        return false;
    if (ui.CVrsta->isChecked() && !filterMatches(record.text(Fields::Vozilo_Osnovno::Vrsta_Motora), ui.EVrsta->text()))
        return false;
    if (ui.CVel->isChecked() && !filterMatches(record.text(Fields::Vozilo_Osnovno::Velicina_Guma), ui.EVel->text()))
        return false;
    if (ui.CSektor->isChecked() && !filterMatches(record.text(Fields::Vozilo_Osnovno::Sektor), ui.ESektor->text()))
        return false;
    return true;
}

void TFGlavni::closeEvent(QCloseEvent* event)
{
    // closed is emitted after the base handler on every close event; AppWindows quits the program
    // on it.
    QMainWindow::closeEvent(event);
    emit closed();
}
