#include "search/TFTermin.h"

#include "controls/ErrorGuard.h"
#include "data/TDM1.h"
#include "search/MaintenanceWarning.h"
#include "search/ToolWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CaptionBefore = QStringLiteral("Show vehicles that must perform annual maintenance in");
const QString CaptionAfter = QStringLiteral("km/miles");
constexpr int CaptionGapSpaces = 18;

} // namespace

TFTermin::TFTermin(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFTermin"));
    ToolWindow::setUp(*this);
    setWindowTitle(QStringLiteral("Annual maintenance"));

    ui.Label1 = new QLabel(this);
    ui.Label1->setObjectName(QStringLiteral("Label1"));
    ui.Edit1 = new QLineEdit(QStringLiteral("1000"), this);
    ui.Edit1->setObjectName(QStringLiteral("Edit1"));
    ui.Edit1->setAlignment(Qt::AlignRight);
    ui.Label1->setBuddy(ui.Edit1);
    ui.BitBtn1 = new QPushButton(QStringLiteral("&Search"), this);
    ui.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ui.BitBtn1->setDefault(true);

    // The entry box sits in the gap of spaces within the caption. Label and
    // box share one grid cell, the box indented to the gap; when the font
    // makes the gap narrower than the box, the gap gets more spaces, so the
    // box never covers a word.
    const QFontMetrics metrics(ui.Label1->font());
    const int space = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    const int boxWidth =
        qMax(metrics.horizontalAdvance(QStringLiteral("-0000000")) + 12, (CaptionGapSpaces - 2) * space);
    const int gapSpaces = qMax(CaptionGapSpaces, boxWidth / space + 3);
    ui.Label1->setText(CaptionBefore + QString(gapSpaces, QLatin1Char(' ')) + CaptionAfter);
    ui.Edit1->setFixedWidth(boxWidth);

    auto* caption = new QGridLayout;
    caption->addWidget(ui.Label1, 0, 0, Qt::AlignVCenter | Qt::AlignLeft);
    auto* boxRow = new QHBoxLayout;
    boxRow->addSpacing(metrics.horizontalAdvance(CaptionBefore) + space);
    boxRow->addWidget(ui.Edit1);
    boxRow->addStretch();
    caption->addLayout(boxRow, 0, 0);
    ui.Edit1->raise();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ui.BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(caption);
    layout->addLayout(buttons);

    ErrorGuard::connect(ui.BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFTermin::openModal()
{
    ToolWindow::fitAndCentre(*this, 391, 87);
    exec();
}

void TFTermin::BitBtn1Click()
{
    if (runMaintenanceWarning(m_dm, ui.Edit1->text()))
        accept();
}

void TFTermin::done(int result)
{
    // The next opening starts with the cursor in the entry box.
    ui.Edit1->setFocus();
    QDialog::done(result);
}
