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

    QLineEdit* Password;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
    TFAdmin& m_admin;
};
