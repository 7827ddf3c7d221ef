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

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;

    void BitBtn2Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
};
