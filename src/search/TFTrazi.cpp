/*
 * Builds the one field search window shared by the five search kinds. prepare swaps in the kind's
 * caption and prompt and empties the box, and openFor then runs the window modally. Search passes
 * the kind and typed text to runFieldSearch and closes the window only when it returns true.
 */
#include "search/TFTrazi.h"

#include "controls/ErrorGuard.h"
#include "data/TDM1.h"
#include "search/ToolWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFTrazi::TFTrazi(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFTrazi"));
    ToolWindow::setUp(*this);
    ui.Label1 = new QLabel(this);
    ui.Label1->setObjectName(QStringLiteral("Label1"));
    ui.Edit1 = new QLineEdit(this);
    ui.Edit1->setObjectName(QStringLiteral("Edit1"));
    ui.Label1->setBuddy(ui.Edit1);
    ui.BitBtn1 = new QPushButton(QStringLiteral("&Search"), this);
    ui.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ui.BitBtn1->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(ui.Edit1, 1);
    row->addWidget(ui.BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui.Label1);
    layout->addLayout(row);

    ErrorGuard::connect(ui.BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    prepare(SearchKind::VehicleUser);
}

void TFTrazi::prepare(SearchKind kind)
{
    const SearchKindInfo info = searchKindInfo(kind);
    setWindowTitle(info.windowCaption);
    ui.Label1->setText(info.label);
    m_kind = kind;
    // Emptying here means every opening, even for the same kind, starts with a blank box.
    ui.Edit1->clear();
}

void TFTrazi::openFor(SearchKind kind)
{
    prepare(kind);
    ToolWindow::fitAndCentre(*this, 297, 102);
    exec();
}

void TFTrazi::BitBtn1Click()
{
    // When runFieldSearch returns false the window stays open with the typed text kept for another
    // try.
    if (runFieldSearch(m_dm, m_kind, ui.Edit1->text()))
        accept();
}

void TFTrazi::done(int result)
{
    // The next opening starts with the cursor in the entry box.
    ui.Edit1->setFocus();
    QDialog::done(result);
}
