#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM1;

// The distance window of the annual maintenance list. The entry box keeps
// the last text typed into it.
class TFTermin : public QDialog {
    Q_OBJECT
public:
    explicit TFTermin(TDM1& dm, QWidget* parent = nullptr);

    // Shows the window modally; returns when it closes.
    void openModal();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

public slots:
    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
};
