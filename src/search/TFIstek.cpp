#include "search/TFIstek.h"

#include "controls/ErrorGuard.h"
#include "search/ExpiryWarning.h"
#include "data/TDM1.h"
#include "search/ToolWindow.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDate(QDate::currentDate());
    return picker;
}

} // namespace

TFIstek::TFIstek(TDM1& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFIstek"));
    ToolWindow::setUp(*this);
    Label1 = new QLabel(QStringLiteral("Date interval"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    D1 = datePicker(this, "D1");
    D2 = datePicker(this, "D2");
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFixedWidth(12);
    BitBtn1 = new QPushButton(QStringLiteral("&Search"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto* dates = new QHBoxLayout;
    dates->addWidget(D1, 1);
    dates->addWidget(Shape1);
    dates->addWidget(D2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(dates);
    layout->addLayout(buttons);

    ErrorGuard::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    prepare(WarningKind::Insurance);
}

void TFIstek::prepare(WarningKind kind)
{
    setWindowTitle(expiryWindowCaption(kind));
    m_kind = kind;
}

void TFIstek::openFor(WarningKind kind)
{
    prepare(kind);
    ToolWindow::fitAndCentre(*this, 272, 119);
    exec();
}

void TFIstek::setDates(const QDate& day)
{
    D1->setDate(day);
    D2->setDate(day);
}

void TFIstek::BitBtn1Click()
{
    if (runExpiryWarning(m_dm, m_kind, D1->date(), D2->date()))
        accept();
}
