#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM1;
class TFAdmin;

// Asks the signed-in user's password again before user administration opens.
class TFPass : public QDialog {
    Q_OBJECT
public:
    TFPass(TDM1& dm, TFAdmin& admin, QWidget* parent = nullptr);

    // The window's controls, each named like its object name.
    struct Ui {
        QLineEdit* Password = nullptr; // "Enter password:", the signed-in user's own password
        QPushButton* BitBtn1 = nullptr; // "OK": with the right password, opens user administration
        QPushButton* BitBtn2 = nullptr; // "Cancel": closes without opening it
    };
    Ui ui;

    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
    TFAdmin& m_admin;
};
