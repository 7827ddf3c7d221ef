/*
 * Builds the modal window that asks for a date interval for the insurance, fire extinguisher and
 * MOT expiry lists. One instance serves all three kinds: openFor sets the caption and kind, then
 * runs the window. Search hands the kind and both picked days to runExpiryWarning, and the window
 * closes only when that returns true. The pickers are never reset between openings, so the last
 * interval stays until setDates or the user changes it.
 */
#include "search/TFIstek.h"

#include "controls/ErrorGuard.h"
#include "data/TDM1.h"
#include "search/ExpiryWarning.h"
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
    // Both pickers start on today until setDates puts in the sign-in day.
    picker->setDate(QDate::currentDate());
    return picker;
}

} // namespace

TFIstek::TFIstek(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFIstek"));
    ToolWindow::setUp(*this);
    ui.Label1 = new QLabel(QStringLiteral("Date interval"), this);
    ui.Label1->setObjectName(QStringLiteral("Label1"));
    ui.Label1->setAlignment(Qt::AlignCenter);
    ui.D1 = datePicker(this, "D1");
    ui.D2 = datePicker(this, "D2");
    ui.Shape1 = new QFrame(this);
    ui.Shape1->setObjectName(QStringLiteral("Shape1"));
    ui.Shape1->setFrameShape(QFrame::HLine);
    ui.Shape1->setFixedWidth(12);
    ui.BitBtn1 = new QPushButton(QStringLiteral("&Search"), this);
    ui.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ui.BitBtn1->setDefault(true);

    auto* dates = new QHBoxLayout;
    dates->addWidget(ui.D1, 1);
    dates->addWidget(ui.Shape1);
    dates->addWidget(ui.D2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ui.BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui.Label1);
    layout->addLayout(dates);
    layout->addLayout(buttons);

    ErrorGuard::connect(ui.BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Gives the window a caption and a kind from construction, before any openFor.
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
    ui.D1->setDate(day);
    ui.D2->setDate(day);
}

void TFIstek::BitBtn1Click()
{
    if (runExpiryWarning(m_dm, m_kind, ui.D1->date(), ui.D2->date()))
        accept();
}
