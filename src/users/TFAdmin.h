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

    DataGrid* DBGrid1;
    DBNavigator* DBNavigator1;
    QPushButton* Button1;
    DataGrid* DBGrid2;
    QPushButton* BitBtn2;
    QLabel* Note;
    QPushButton* BitBtn1;
    // The check box of a right, by its field name.
    DBCheckBox* rightBox(const QString& field) const { return m_rights.value(field); }

    void Button1Click();
    void BitBtn2Click();
    void BitBtn1Click();

protected:
    // Only "&OK" closes the window.
    void reject() override {}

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
