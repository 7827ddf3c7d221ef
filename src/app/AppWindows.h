#pragma once

#include <QObject>
#include <memory>

class CostsCommands;
class DossierExport;
class HelpCommands;
class SearchCommands;
class VehicleCommands;
class TDM1;
class TFGlavni;
class TFLogIn;
class UserCommands;

// The windows of one run, created in start-up order once the data module
// exists: the login window, then the main window (which loads the tables),
// then every other window, hidden. Commands of the modules are connected to
// the main window's actions here.
class AppWindows : public QObject {
    Q_OBJECT
public:
    explicit AppWindows(TDM1& dm);
    ~AppWindows() override;

    TFLogIn& login() { return *m_login; }
    TFGlavni& main() { return *m_main; }
    UserCommands& userCommands() { return *m_userCommands; }
    HelpCommands& helpCommands() { return *m_helpCommands; }
    VehicleCommands& vehicleCommands() { return *m_vehicleCommands; }
    SearchCommands& searchCommands() { return *m_searchCommands; }
    CostsCommands& costsCommands() { return *m_costsCommands; }

private:
    void connectCommands();

    TDM1& m_dm;
    std::unique_ptr<TFLogIn> m_login;
    std::unique_ptr<TFGlavni> m_main;
    UserCommands* m_userCommands = nullptr; // owned by the main window
    HelpCommands* m_helpCommands = nullptr;
    VehicleCommands* m_vehicleCommands = nullptr; // owned by the main window
    std::unique_ptr<SearchCommands> m_searchCommands;
    std::unique_ptr<DossierExport> m_dossierExport;
    CostsCommands* m_costsCommands = nullptr; // owned by the main window
};
