/*
 * Builds the login window, the main window and the command objects that act on the data module,
 * then wires them together. A successful sign-in shows the main window with the user's name and
 * rights applied. Closing the main window closes the login window and quits the event loop. Each
 * main-window action or button is connected to its command, mostly through ErrorGuard. Every
 * command object is created before connectCommands runs, because its connections capture those
 * pointers.
 */
#include "app/AppWindows.h"

#include "app/TFGlavni.h"
#include "controls/ErrorGuard.h"
#include "costs/CostsCommands.h"
#include "data/TDM1.h"
#include "help/HelpCommands.h"
#include "report/DossierExport.h"
#include "search/SearchCommands.h"
#include "users/TFLogIn.h"
#include "users/UserCommands.h"
#include "vehicle/VehicleCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

AppWindows::AppWindows(TDM1& dm)
    : m_dm(dm)
{
    m_login = std::make_unique<TFLogIn>(dm);
    m_main = std::make_unique<TFGlavni>(dm);
    // Sign-in hands over to the main window; closing the main window ends the program.
    connect(m_login.get(), &TFLogIn::signedIn, this, [this](const QString& user) {
        // The rights are read from dm.TAdmin at the moment of sign-in, so they reflect the account
        // record it is positioned on then.
        m_main->setActiveUser(user);
        m_main->ApplyRights(m_dm.TAdmin);
        m_main->show();
        m_main->activateWindow();
    });
    connect(m_main.get(), &TFGlavni::closed, m_login.get(), [this] {
        m_login->close();
        QCoreApplication::quit();
    });
    // These four command objects get the main window as their Qt parent and are kept here only as
    // raw pointers. SearchCommands and DossierExport are instead held by unique_ptr.
    m_userCommands = new UserCommands(dm, m_main.get());
    m_helpCommands = new HelpCommands(dm.ports(), m_main.get());
    m_vehicleCommands = new VehicleCommands(dm, m_main.get());
    m_searchCommands = std::make_unique<SearchCommands>(dm, m_main.get());
    m_dossierExport = std::make_unique<DossierExport>(dm);
    m_costsCommands = new CostsCommands(dm, m_main.get());
    // Every press of "OK" in the login window sets the expiry interval to today.
    m_login->IntervalDatesHook = [this](const QDate& day) { m_searchCommands->setIntervalDates(day); };
    // Must run last: the lambdas it connects capture the command pointers created above.
    connectCommands();
}

AppWindows::~AppWindows() = default;

void AppWindows::connectCommands()
{
    // Every command runs through the guard: an error it meets is shown and the program goes on.
    TFGlavni& m = *m_main;
    UserCommands* u = m_userCommands;
    HelpCommands* h = m_helpCommands;
    ErrorGuard::connect(m.ui.MVozniAdmin, &QAction::triggered, u, [u] { u->MVozniAdminClick(); });
    ErrorGuard::connect(m.ui.Promjenalozinke1, &QAction::triggered, u, [u] { u->Promjenalozinke1Click(); });
    ErrorGuard::connect(m.ui.EULA1, &QAction::triggered, h, [h] { h->EULA1Click(); });
    ErrorGuard::connect(m.ui.Oprogramu2, &QAction::triggered, h, [h] { h->Oprogramu2Click(); });

    VehicleCommands* v = m_vehicleCommands;
    ErrorGuard::connect(m.ui.GNovi, &QPushButton::clicked, v, [v] { v->GNoviClick(); });
    ErrorGuard::connect(m.ui.MVoziloNovo, &QAction::triggered, v, [v] { v->GNoviClick(); });
    // The main-menu and pop-up versions of a command share one loop, so both actions call the same
    // method.
    for (QAction* a : {m.ui.MVoziloBrisi, m.ui.PVoziloBrisi})
        ErrorGuard::connect(a, &QAction::triggered, v, [v] { v->MVoziloBrisiClick(); });
    for (QAction* a : {m.ui.MVoziloOsnovne, m.ui.PVoziloOsnovne})
        ErrorGuard::connect(a, &QAction::triggered, v, [v] { v->Grid1DblClick(); });
    // The menu item, the pop-up item and a double click on the grid all open the basic info
    // through Grid1DblClick.
    ErrorGuard::connect(&m, &TFGlavni::Grid1DblClick, v, [v] { v->Grid1DblClick(); });
    for (QAction* a : {m.ui.MVoziloDetaljne, m.ui.PVoziloDetaljne})
        ErrorGuard::connect(a, &QAction::triggered, v, [v] { v->DetaljnoClick(); });
    for (QAction* a : {m.ui.MVoziloPrint, m.ui.PVoziloPrint})
        ErrorGuard::connect(a, &QAction::triggered, this, [this] { m_dossierExport->IzvjestajClick(); });

    // The two cost actions are connected directly, not through ErrorGuard.
    connect(m.ui.MVehicleCosts, &QAction::triggered, m_costsCommands, &CostsCommands::MVehicleCostsClick);
    connect(m.ui.MFleetCosts, &QAction::triggered, m_costsCommands, &CostsCommands::MFleetCostsClick);

    SearchCommands* s = m_searchCommands.get();
    // Each pair of action and member-function pointer becomes one guarded connection, so adding a
    // search or warning only needs a new entry here.
    const std::pair<QAction*, void (SearchCommands::*)()> searches[] = {
        {m.ui.MPretKorisnik, &SearchCommands::MPretKorisnikClick},
        {m.ui.MPretOsiguranje, &SearchCommands::MPretOsiguranjeClick},
        {m.ui.MPretRegistracija, &SearchCommands::MPretRegistracijaClick},
        {m.ui.MPretSasija, &SearchCommands::MPretSasijaClick},
        {m.ui.MPretUgovor, &SearchCommands::MPretUgovorClick},
        {m.ui.MUpozOsiguranje, &SearchCommands::MUpozOsiguranjeClick},
        {m.ui.MUpozAparat, &SearchCommands::MUpozAparatClick},
        {m.ui.MUpozRegistracija, &SearchCommands::MUpozRegistracijaClick},
        {m.ui.MUpozServis, &SearchCommands::MUpozServisClick},
    };
    for (const auto& [action, command] : searches)
        ErrorGuard::connect(action, &QAction::triggered, this, [s, command = command] { (s->*command)(); });
}
