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
// Commands of other modules are connected to the public actions from outside.
class TFGlavni : public QMainWindow {
    Q_OBJECT
public:
    // Creating the window loads the ten tables; when the database cannot be
    // opened the application ends (ApplicationEnded is thrown here).
    explicit TFGlavni(TDM1& dm, QWidget* parent = nullptr);
    ~TFGlavni() override;

    // Menu "Motrino"
    QAction* MVozniAdmin;
    QAction* Promjenalozinke1;
    QAction* Databaseupdate1;
    QAction* Izlaz2;
    // Menu "&Vehicle"
    QAction* MVoziloNovo;
    QAction* MVoziloBrisi;
    QAction* MVoziloOsnovne;
    QAction* MVoziloDetaljne;
    QAction* MVoziloPrint;
    // Menu "&Search"
    QAction* MPretKorisnik;
    QAction* MPretOsiguranje;
    QAction* MPretRegistracija;
    QAction* MPretSasija;
    QAction* MPretUgovor;
    // Menu "&Warnings"
    QAction* MUpozOsiguranje;
    QAction* MUpozAparat;
    QAction* MUpozRegistracija;
    QAction* MUpozServis;
    // Menu "&Costs"
    QAction* MVehicleCosts;
    QAction* MFleetCosts;
    // Menu "Help"
    QAction* EULA1;
    QAction* Oprogramu2;
    // The fleet list's pop-up menu
    QMenu* PopupMenu1;
    QAction* PVoziloBrisi;
    QAction* PVoziloOsnovne;
    QAction* PVoziloDetaljne;
    QAction* PVoziloPrint;
    QAction* Autor1;

    DataGrid* Grid1;
    QPushButton* GNovi;
    QCheckBox* CMarka;
    QCheckBox* CGod;
    QCheckBox* CVrsta;
    QCheckBox* CVel;
    QCheckBox* CSektor;
    QLineEdit* EMarka;
    QLineEdit* EGod;
    QLineEdit* EVrsta;
    QLineEdit* EVel;
    QLineEdit* ESektor;
    // The three panels of the status bar ST1.
    std::array<QLabel*, 3> ST1;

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
