/*
 * The login window opens the accounts and login log tables on its first activation, and on "OK"
 * asks SignIn to match the name and password. A refusal shows a red banner for two seconds, then
 * clears both fields. A match records the login, emits signedIn and hides the window. Closing the
 * window by any path quits the application.
 */
#include "users/TFLogIn.h"

#include "controls/LinkLabel.h"
#include "controls/ProductInfo.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "ports/Desktop.h"
#include "ports/Pause.h"
#include "users/Accounts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The banner text at rest, restored after the pause that follows each refusal.
const QString RestingBanner = QStringLiteral("Enter your credentials");

} // namespace

TFLogIn::TFLogIn(TDM1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
    , m_signIn(dm)
{
    setObjectName(QStringLiteral("FLogIn"));
    setWindowTitle(ProductInfo::Title);

    ui.Title = new QLabel(ProductInfo::Title, this);
    QFont titleFont = ui.Title->font();
    titleFont.setPixelSize(32);
    titleFont.setBold(true);
    ui.Title->setFont(titleFont);
    ui.Title->setAlignment(Qt::AlignCenter);
    ui.Title->setStyleSheet(QStringLiteral("color: #0b2a5b;"));

    ui.Label1 = new LinkLabel(ProductInfo::WebAddress, this);
    ui.Label1->setObjectName(QStringLiteral("Label1"));
    ui.Label1->setAlignment(Qt::AlignCenter);
    connect(ui.Label1, &LinkLabel::clicked, this, &TFLogIn::Label1Click);

    ui.POR = new QLabel(RestingBanner, this);
    ui.POR->setObjectName(QStringLiteral("POR"));
    ui.POR->setAlignment(Qt::AlignCenter);
    ui.POR->setAutoFillBackground(true);
    QFont bannerFont = ui.POR->font();
    bannerFont.setBold(true);
    bannerFont.setPixelSize(16);
    ui.POR->setFont(bannerFont);
    ui.POR->setMinimumHeight(30);
    // The palette is set while the banner is still hidden, so it already has its dark background
    // and white text when it is first shown.
    showBanner(RestingBanner, Qt::white);
    ui.POR->setVisible(false);

    // The name starts filled in with the protected account's name, leaving only its password to
    // type.
    ui.User = new QLineEdit(Accounts::Administrator, this);
    ui.User->setObjectName(QStringLiteral("User"));
    ui.Pass = new QLineEdit(this);
    ui.Pass->setObjectName(QStringLiteral("Pass"));
    ui.Pass->setEchoMode(QLineEdit::Password);
    // The style property takes a character code; 42 is the asterisk.
    ui.Pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    ui.BOK = new QPushButton(QStringLiteral("OK"), this);
    ui.BOK->setObjectName(QStringLiteral("BOK"));
    ui.BOK->setDefault(true);
    ui.BCAN = new QPushButton(QStringLiteral("Cancel"), this);
    ui.BCAN->setObjectName(QStringLiteral("BCAN"));
    ui.BCAN->setAutoDefault(false);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    bottom->setAutoFillBackground(true);
    bottom->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(bottom);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->addWidget(new QLabel(QStringLiteral("Username:"), bottom), 0, 0);
    grid->addWidget(ui.User, 0, 1);
    grid->addWidget(ui.BOK, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), bottom), 1, 0);
    grid->addWidget(ui.Pass, 1, 1);
    grid->addWidget(ui.BCAN, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(8);
    column->addWidget(ui.Title);
    column->addWidget(ui.Label1);
    column->addStretch(1);
    column->addWidget(ui.POR);
    column->addStretch(1);
    column->addWidget(bottom);

    connect(ui.BOK, &QPushButton::clicked, this, &TFLogIn::BOKClick);
    connect(ui.BCAN, &QPushButton::clicked, this, &TFLogIn::BCANClick);

    // The size is fixed first, since the centring below uses rect(), which must already be 440 by
    // 300.
    setFixedSize(440, 300);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui.User->setFocus();
}

void TFLogIn::showBanner(const QString& text, const QColor& colour)
{
    ui.POR->setText(text);
    QPalette palette = ui.POR->palette();
    palette.setColor(QPalette::WindowText, colour);
    // Only the text colour varies; the background is always the dark blue also used for the title.
    palette.setColor(QPalette::Window, QColor(0x0b, 0x2a, 0x5b));
    ui.POR->setPalette(palette);
}

void TFLogIn::FormActivate()
{
    // Both showing and every activation call this; the flag makes the tables open only once, on
    // whichever comes first.
    if (m_activated)
        return;
    // The current directory at the first activation is kept as StartDirectory.
    m_dm.StartDirectory = QDir::currentPath();
    OpenTable(m_dm.TAdmin, m_dm.Konekcija, m_dm.ports());
    OpenTable(m_dm.TAdminLog, m_dm.Konekcija, m_dm.ports());
    m_activated = true;
}

void TFLogIn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

bool TFLogIn::event(QEvent* event)
{
    // Every activation passes through here, for instance when the user returns from another
    // window, but after the first one FormActivate does nothing.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFLogIn::BOKClick()
{
    // The hook runs even when the check that follows fails.
    if (IntervalDatesHook)
        IntervalDatesHook(QDate::currentDate());

    const QString user = ui.User->text();
    if (!m_signIn.findAccount(user, ui.Pass->text())) {
        // The banner stays on the screen through the pause, which takes no input.
        showBanner(QStringLiteral("Try again!"), Qt::red);
        ui.POR->setVisible(true);
        // repaint() paints the banner at once rather than when events are next processed, so it is
        // visible before the pause starts.
        repaint();
        m_dm.ports().pause->wait(2000);
        ui.POR->setVisible(false);
        showBanner(RestingBanner, Qt::white);
        ui.User->clear();
        ui.Pass->clear();
        ui.User->setFocus();
        return;
    }

    m_dm.SignedInUser = user;
    // The record is linked to the current account, which findAccount has just made current.
    m_signIn.recordSignIn(user);
    emit signedIn(user);
    // The login window stays open, out of sight, until the main window closes.
    hide();
}

void TFLogIn::BCANClick() { reject(); }

// Escape and "Cancel" both end here, so they quit the program through closeEvent instead of only
// hiding the dialog.
void TFLogIn::reject() { close(); }

void TFLogIn::closeEvent(QCloseEvent* event)
{
    // Closing this window, by any means, ends the program; nothing is written.
    event->accept();
    QCoreApplication::quit();
}

void TFLogIn::Label1Click() { m_dm.ports().desktop->openAddress(ProductInfo::WebAddress); }

void TFLogIn::paintEvent(QPaintEvent* event)
{
    // The background picture: a quiet gradient in the product's colours.
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, QColor(0xe8, 0xf0, 0xfb));
    gradient.setColorAt(1.0, QColor(0xa9, 0xc3, 0xe8));
    painter.fillRect(rect(), gradient);
    // The gradient is painted first, so the dialog's own painting lands on top of it.
    QDialog::paintEvent(event);
}
