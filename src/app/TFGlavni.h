#pragma once

#include <QMainWindow>

#include <array>

class DataGrid;
class Dataset;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Record;
class TDM1;

// The main window: the fleet list over the vehicle table, the five filters
// below it, the status bar, and every command of the system in its menus.
// Commands of other modules are connected to the actions in `ui` from outside.
class TFGlavni : public QMainWindow {
    Q_OBJECT
public:
    // Creating the window loads the ten tables; when the database cannot be
    // opened the application ends (ApplicationEnded is thrown here).
    explicit TFGlavni(TDM1& dm, QWidget* parent = nullptr);
    ~TFGlavni() override;

    // The window's controls, built by the constructor and owned by the window.
    struct Ui {
        // Menu "Motrino"
        QAction* MVozniAdmin = nullptr; // "User administration...": accounts and their rights
        QAction* Promjenalozinke1 = nullptr; // "Change password...": the signed-in user's own password
        QAction* Databaseupdate1 = nullptr; // "Database update" (Ctrl+R): loads every table anew
        QAction* Izlaz2 = nullptr; // "Quit" (Alt+F4): closes the window, which ends the program
        // Menu "Vehicle": commands on the vehicle selected in the fleet list
        QAction* MVoziloNovo = nullptr; // "New..." (Ctrl+N): a new vehicle in the basic info window
        QAction* MVoziloBrisi = nullptr; // "Delete..." (Ctrl+B): deletes the vehicle after asking
        QAction* MVoziloOsnovne = nullptr; // "Basic vehicle info..." (Ctrl+O): the basic info window
        QAction* MVoziloDetaljne = nullptr; // "Detail vehicle info..." (Ctrl+D): the detail window
        QAction* MVoziloPrint = nullptr; // "Export to PDF" (Ctrl+P): the vehicle's dossier as a PDF
        // Menu "Search": the field search window, each item on its own field
        QAction* MPretKorisnik = nullptr; // "Vehicle user..."
        QAction* MPretOsiguranje = nullptr; // "Insurance policy..."
        QAction* MPretRegistracija = nullptr; // "License plates..."
        QAction* MPretSasija = nullptr; // "VIN..."
        QAction* MPretUgovor = nullptr; // "Contract..."
        // Menu "Warnings": the expiry lists open the date interval window, the maintenance list
        // the distance window
        QAction* MUpozOsiguranje = nullptr; // "Insurance policy expiration..."
        QAction* MUpozAparat = nullptr; // "Fire extinguisher expiration..."
        QAction* MUpozRegistracija = nullptr; // "MOT test expiration..."
        QAction* MUpozServis = nullptr; // "Annual maintenance..."
        // Menu "Costs"
        QAction* MVehicleCosts = nullptr; // "Vehicle costs..." (Ctrl+T): the selected vehicle's costs
        QAction* MFleetCosts = nullptr; // "Fleet costs..." (Ctrl+Shift+T): the whole fleet's costs
        // Menu "Help"
        QAction* EULA1 = nullptr; // "Manual": opens the user's manual
        QAction* Oprogramu2 = nullptr; // "About": the about window
        // The fleet list's pop-up menu: the vehicle commands again, and who changed the row last
        QMenu* PopupMenu1 = nullptr;
        QAction* PVoziloBrisi = nullptr; // "Delete...", as MVoziloBrisi
        QAction* PVoziloOsnovne = nullptr; // "Basic vehice info...", as MVoziloOsnovne
        QAction* PVoziloDetaljne = nullptr; // "Detail vehicle info...", as MVoziloDetaljne
        QAction* PVoziloPrint = nullptr; // "Export to PDF", as MVoziloPrint
        QAction* Autor1 = nullptr; // disabled item "Last change: <user>, <date and time>"

        // The fleet list: the vehicle table, read only; a double click opens the basic info window.
        DataGrid* Grid1 = nullptr;
        // "New vehicle", right of the filters: as MVoziloNovo, and enabled with it.
        QPushButton* GNovi = nullptr;
        // The filter strip below the list: a tick box and a text box per field. A ticked box
        // shows only the vehicles whose field contains its text, ignoring case.
        QCheckBox* CMarka = nullptr; // "Filter (brand name)"
        QCheckBox* CGod = nullptr; // "Filter (year)"
        QCheckBox* CVrsta = nullptr; // "Filter (engine type)"
        QCheckBox* CVel = nullptr; // "Filter (tire size)"
        QCheckBox* CSektor = nullptr; // "Filter (sector)"
        QLineEdit* EMarka = nullptr; // the text for CMarka, and so on
        QLineEdit* EGod = nullptr;
        QLineEdit* EVrsta = nullptr;
        QLineEdit* EVel = nullptr;
        QLineEdit* ESektor = nullptr;
        // The status bar's three panels: "Number of vehicles: n#", the selected vehicle
        // ("brand series, model"), "Active user: NAME".
        std::array<QLabel*, 3> ST1 = {nullptr, nullptr, nullptr};
    };
    Ui ui;

    // Enables each rights-governed command from the current account's rights.
    void ApplyRights(const Dataset& account);
    // The third status panel: "Active user: " and the name in capitals.
    void setActiveUser(const QString& user);

    void FormCreate();
    void DVozilo_OsnovnoDataChange();
    void Databaseupdate1Click();
    void Izlaz2Click();
    void PopupMenu1Popup();
    void FILTERI();
    bool TVozilo_OsnovnoFilterRecord(const Record& record) const;

    // Whether a filter's input text occurs in a field's text, ignoring case by the user's locale.
    static bool filterMatches(const QString& fieldText, const QString& inputText);

signals:
    // A double click on the fleet list.
    void Grid1DblClick();
    // The window was closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    QWidget* createFilterStrip();
    void createStatusBar();

    TDM1& m_dm;
};
