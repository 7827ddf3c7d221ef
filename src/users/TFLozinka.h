#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM1;

// The signed-in user's own password change.
class TFLozinka : public QDialog {
    Q_OBJECT
public:
    explicit TFLozinka(TDM1& dm, QWidget* parent = nullptr);

    // The window's controls, each named like its object name.
    struct Ui {
        QLineEdit* Edit1 = nullptr; // the current password, checked before anything changes
        QLineEdit* Edit2 = nullptr; // "New password:"
        QLineEdit* Edit3 = nullptr; // "New password (again):", must repeat the new one
        QPushButton* BitBtn2 = nullptr; // "OK": checks and stores the new password
        QPushButton* BitBtn1 = nullptr; // "Cancel": closes without a change
    };
    Ui ui;

    void BitBtn2Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
};
