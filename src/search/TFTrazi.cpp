#include "search/TFTrazi.h"

#include "controls/ErrorGuard.h"
#include "data/TDM1.h"
#include "search/ToolWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFTrazi::TFTrazi(TDM1& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFTrazi"));
    ToolWindow::setUp(*this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("&Search"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(Edit1, 1);
    row->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row);

    ErrorGuard::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    prepare(SearchKind::VehicleUser);
}

void TFTrazi::prepare(SearchKind kind)
{
    const SearchKindInfo info = searchKindInfo(kind);
    setWindowTitle(info.windowCaption);
    Label1->setText(info.label);
    m_kind = kind;
    Edit1->clear();
}

void TFTrazi::openFor(SearchKind kind)
{
    prepare(kind);
    ToolWindow::fitAndCentre(*this, 297, 102);
    exec();
}

void TFTrazi::BitBtn1Click()
{
    if (runFieldSearch(m_dm, m_kind, Edit1->text()))
        accept();
}

void TFTrazi::done(int result)
{
    // The next opening starts with the cursor in the entry box.
    Edit1->setFocus();
    QDialog::done(result);
}
