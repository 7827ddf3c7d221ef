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

    // The window's controls, built by the constructor and owned by the window.
    struct Ui {
        // Header: the current vehicle, as the fleet list's current row.
        DBShadowText* Marka = nullptr; // brand name in large navy letters
        DBShadowText* Tip = nullptr; // series, below the brand
        DBShadowText* Registracija = nullptr; // license plates in dark red
        DBImage* Slika1 = nullptr; // the vehicle's three pictures, right of the texts
        DBImage* Slika2 = nullptr;
        DBImage* Slika3 = nullptr;
        DBNavigator* NavVozilo = nullptr; // first/prior/next/last: moves through the fleet list's vehicles

        // The five pages of sub-records (object name "PageControl").
        QTabWidget* Pages = nullptr;

        // A grid and its navigator per detail table, with the page each sits on.
        DataGrid* GridGume = nullptr; // tire fittings ("Tire fitting")
        DataGrid* GridOdrz = nullptr; // services ("Regular maintenance")
        DataGrid* GridPop = nullptr; // repairs ("Additional repairs")
        DataGrid* GridPregl = nullptr; // MOT test and insurance fees ("MOT test, insurance & leasing")
        DataGrid* GridLeas = nullptr; // leasing installments (same page)
        DataGrid* GridOst = nullptr; // other expenses ("Other expenses, milage & fuel")
        DataGrid* GridKilo = nullptr; // monthly mileage and fuel (same page)
        DBNavigator* NavGume = nullptr;
        DBNavigator* NavOdrz = nullptr;
        DBNavigator* NavPop = nullptr;
        DBNavigator* NavPregl = nullptr;
        DBNavigator* NavLeas = nullptr;
        DBNavigator* NavOst = nullptr;
        DBNavigator* NavKilo = nullptr;

        // The search column of "Regular maintenance". A search walks the vehicles in the fleet
        // list's order and stops on the first row whose number matches as a whole.
        QLineEdit* ENar = nullptr; // "Order no." box
        QPushButton* Button1 = nullptr; // "Search" under "Order no.": the service with the order number typed above
        QLineEdit* ERac = nullptr; // "Invoice no." box
        QPushButton* Button2 = nullptr; // "Search" under "Invoice no.": the service with the invoice number typed above
        QPushButton* BitBtn2 = nullptr; // "Total expense": the sum of the current vehicle's service costs
        // The search column of "Additional repairs".
        QLineEdit* ENar2 = nullptr; // "Order no." box
        QPushButton* Button3 = nullptr; // "Search" under "Order no.": the repair with the order number typed above
        QLineEdit* ERac2 = nullptr; // "Invoice no." box
        QPushButton* Button4 = nullptr; // "Search" under "Invoice no.": the repair with the invoice number typed above
        QPushButton* BitBtn3 = nullptr; // "Total expense": the sum of the current vehicle's repair costs

        // Each grid's pop-up menu, with one disabled item showing who changed the row last.
        QMenu* POPGume = nullptr;
        QMenu* POPOdrz = nullptr;
        QMenu* POPPop = nullptr;
        QMenu* POPPregl = nullptr;
        QMenu* POPLeas = nullptr;
        QMenu* POPOst = nullptr;
        QMenu* POPKilo = nullptr;
        QAction* AutorGume = nullptr; // "Last change: <user>, <date and time>"
        QAction* AutorOdrz = nullptr;
        QAction* AutorPop = nullptr;
        QAction* AutorPregl = nullptr;
        QAction* AutorLeas = nullptr;
        QAction* AutorOst = nullptr;
        QAction* AutorKilo = nullptr;
    };
    Ui ui;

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
