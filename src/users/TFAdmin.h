#pragma once

#include <QDialog>
#include <QHash>

class DataGrid;
class DBCheckBox;
class DBNavigator;
class QLabel;
class QPushButton;
class TDM1;

// User administration: the accounts with their rights and login records.
// Every change passes through the account rules and is written at once.
class TFAdmin : public QDialog {
    Q_OBJECT
public:
    explicit TFAdmin(TDM1& dm, QWidget* parent = nullptr);
    ~TFAdmin() override;

    // The window's controls, each named like its object name; the check boxes
    // of the rights are reached by their field through rightBox().
    struct Ui {
        DataGrid* DBGrid1 = nullptr; // the accounts ("Username"); typing a name into a new row adds one
        DBNavigator* DBNavigator1 = nullptr; // insert, delete, post and cancel on the accounts
        QPushButton* Button1 = nullptr; // "Reset password": gives the current account the empty password
        DataGrid* DBGrid2 = nullptr; // the current account's login records: date and time, computer, IP address
        QPushButton* BitBtn2 = nullptr; // "Delete all": deletes the current account's login records
        QLabel* Note = nullptr; // "Note: New users don't have a starting password."
        QPushButton* BitBtn1 = nullptr; // "OK": writes what is pending and closes; the window's only way out
    };
    Ui ui;
    // The check box of a right, by its field name.
    DBCheckBox* rightBox(const QString& field) const { return m_rights.value(field); }

    void Button1Click();
    void BitBtn2Click();
    void BitBtn1Click();

protected:
    // Only "&OK" closes the window.
    void reject() override { }

private:
    // Drops a new account row left without any value; true when one was dropped.
    bool dropEmptyNewRow();
    // The controls whose click acts on the current account.
    bool actsOnCurrentAccount(QWidget* control) const;

    TDM1& m_dm;
    QHash<QString, DBCheckBox*> m_rights;
    // The application-wide focus watch; cut before the window's controls are
    // destroyed, since destroying them moves the focus.
    QMetaObject::Connection m_focusWatch;
};
