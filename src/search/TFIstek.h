#pragma once

#include "search/WarningKind.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class TDM1;

// The date interval window of the three expiry lists. The pickers keep what
// the user picked from one opening to the next.
class TFIstek : public QDialog {
    Q_OBJECT
public:
    explicit TFIstek(TDM1& dm, QWidget* parent = nullptr);

    // Sets the caption and the kind; the dates stay as they are.
    void prepare(WarningKind kind);
    // prepare, then shows the window modally; returns when it closes.
    void openFor(WarningKind kind);
    WarningKind kind() const { return m_kind; }
    // Both pickers to one day (the day of sign-in).
    void setDates(const QDate& day);

    // The window's controls, each named like its object name.
    struct Ui {
        QLabel* Label1 = nullptr; // the heading "Date interval"
        QDateEdit* D1 = nullptr; // the first day of the interval (included)
        QFrame* Shape1 = nullptr; // the dash between the two pickers
        QDateEdit* D2 = nullptr; // the last day of the interval (included)
        QPushButton* BitBtn1 = nullptr; // "Search": writes and opens the expiry list; then the window closes
    };
    Ui ui;

public slots:
    void BitBtn1Click();

private:
    TDM1& m_dm;
    WarningKind m_kind = WarningKind::Insurance;
};
