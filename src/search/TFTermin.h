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

    // The window's controls, each named like its object name.
    struct Ui {
        QLabel* Label1 = nullptr; // the sentence "Show vehicles that must perform annual maintenance in ... km/miles"
        QLineEdit* Edit1 = nullptr; // the distance box inside that sentence's gap (1000 at first)
        QPushButton* BitBtn1 = nullptr; // "Search": writes and opens the maintenance list; then the window closes
    };
    Ui ui;

public slots:
    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
};
