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

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

public slots:
    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    TDM1& m_dm;
    SearchKind m_kind = SearchKind::VehicleUser;
};
