#pragma once

#include "search/FieldSearch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM1;

// The field search window, one for the five kinds of search.
class TFTrazi : public QDialog {
    Q_OBJECT
public:
    explicit TFTrazi(TDM1& dm, QWidget* parent = nullptr);

    // Sets the caption, the label and the kind, empties the entry box.
    void prepare(SearchKind kind);
    // prepare, then shows the window modally; returns when it closes.
    void openFor(SearchKind kind);
    SearchKind kind() const { return m_kind; }

    // The window's controls, each named like its object name.
    struct Ui {
        QLabel* Label1 = nullptr; // the prompt above the box, naming the field the kind searches
        QLineEdit* Edit1 = nullptr; // the search box: the text to find
        QPushButton* BitBtn1 = nullptr; // "Search": runs the search; a find closes the window
    };
    Ui ui;

public slots:
    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
    SearchKind m_kind = SearchKind::VehicleUser;
};
