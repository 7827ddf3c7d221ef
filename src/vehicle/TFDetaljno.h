#pragma once

#include <QDialog>

#include <functional>

class TDM1;
class Dataset;
class DataGrid;
class DBImage;
class DBNavigator;
class DBShadowText;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

// The detail vehicle info window: the vehicle's seven kinds of sub-records in
// grids on five pages, under a header naming the vehicle. Every grid is bound
// to a shared detail table; each post and delete is written by the table's own
// events at once, so the window has no OK and no Cancel.
class TFDetaljno : public QDialog {
    Q_OBJECT
public:
    explicit TFDetaljno(TDM1& dm, QWidget* parent = nullptr);

    // Header.
    DBShadowText* Marka = nullptr;
    DBShadowText* Tip = nullptr;
    DBShadowText* Registracija = nullptr;
    DBImage* Slika1 = nullptr;
    DBImage* Slika2 = nullptr;
    DBImage* Slika3 = nullptr;
    DBNavigator* NavVozilo = nullptr;

    QTabWidget* Pages = nullptr;

    // Grids and their navigators, one per table.
    DataGrid* GridGume = nullptr;
    DataGrid* GridOdrz = nullptr;
    DataGrid* GridPop = nullptr;
    DataGrid* GridPregl = nullptr;
    DataGrid* GridLeas = nullptr;
    DataGrid* GridOst = nullptr;
    DataGrid* GridKilo = nullptr;
    DBNavigator* NavGume = nullptr;
    DBNavigator* NavOdrz = nullptr;
    DBNavigator* NavPop = nullptr;
    DBNavigator* NavPregl = nullptr;
    DBNavigator* NavLeas = nullptr;
    DBNavigator* NavOst = nullptr;
    DBNavigator* NavKilo = nullptr;

    // Search fields and buttons.
    QLineEdit* ENar = nullptr;
    QLineEdit* ERac = nullptr;
    QLineEdit* ENar2 = nullptr;
    QLineEdit* ERac2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    // Pop-up menus, each with one disabled item showing who changed the row last.
    QMenu* POPGume = nullptr;
    QMenu* POPOdrz = nullptr;
    QMenu* POPPop = nullptr;
    QMenu* POPPregl = nullptr;
    QMenu* POPLeas = nullptr;
    QMenu* POPOst = nullptr;
    QMenu* POPKilo = nullptr;
    QAction* AutorGume = nullptr;
    QAction* AutorOdrz = nullptr;
    QAction* AutorPop = nullptr;
    QAction* AutorPregl = nullptr;
    QAction* AutorLeas = nullptr;
    QAction* AutorOst = nullptr;
    QAction* AutorKilo = nullptr;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void POPGumePopup();
    void POPOdrzPopup();
    void POPPopPopup();
    void POPPreglPopup();
    void POPLeasPopup();
    void POPOstPopup();
    void POPKiloPopup();

    // Asked by every grid navigator before a delete; true deletes. The default
    // is the question "Delete record?" with OK and Cancel; tests put their answer here.
    std::function<bool()> askDeleteRecord;

    // Every way of closing the window (the close box, Alt+F4) ends here. A row
    // still being edited is posted (and so written) first; when that is refused
    // the user is told and the window stays open, so that no edit is lost or
    // surfaces later with no window open.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Esc cancels a cell's or a row's edit in the grids; it never closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* header();
    QWidget* section(const QString& heading, Dataset& table, DataGrid*& grid, DBNavigator*& navigator, QMenu*& menu,
                     QAction*& item, void (TFDetaljno::*popup)());
    QWidget* searchColumn(QLineEdit*& order, QPushButton*& orderSearch, QLineEdit*& invoice,
                          QPushButton*& invoiceSearch, QPushButton*& total);
    void showLastChange(Dataset& table, QAction* item);

    TDM1& m_dm;
};
