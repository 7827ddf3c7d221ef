#include "users/TFLogIn.h"

#include "ports/Desktop.h"
#include "controls/LinkLabel.h"
#include "ports/Pause.h"
#include "controls/ProductInfo.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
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
const QString RestingBanner = QStringLiteral("Enter your credentials");

} // namespace

TFLogIn::TFLogIn(TDM1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
    , m_signIn(dm)
{
    setObjectName(QStringLiteral("FLogIn"));
    setWindowTitle(ProductInfo::Title);

    Title = new QLabel(ProductInfo::Title, this);
    QFont titleFont = Title->font();
    titleFont.setPixelSize(32);
    titleFont.setBold(true);
    Title->setFont(titleFont);
    Title->setAlignment(Qt::AlignCenter);
    Title->setStyleSheet(QStringLiteral("color: #0b2a5b;"));

    Label1 = new LinkLabel(ProductInfo::WebAddress, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    connect(Label1, &LinkLabel::clicked, this, &TFLogIn::Label1Click);

    POR = new QLabel(RestingBanner, this);
    POR->setObjectName(QStringLiteral("POR"));
    POR->setAlignment(Qt::AlignCenter);
    POR->setAutoFillBackground(true);
    QFont bannerFont = POR->font();
    bannerFont.setBold(true);
    bannerFont.setPixelSize(16);
    POR->setFont(bannerFont);
    POR->setMinimumHeight(30);
    showBanner(RestingBanner, Qt::white);
    POR->setVisible(false);

    User = new QLineEdit(Accounts::Administrator, this);
    User->setObjectName(QStringLiteral("User"));
    Pass = new QLineEdit(this);
    Pass->setObjectName(QStringLiteral("Pass"));
    Pass->setEchoMode(QLineEdit::Password);
    Pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCAN = new QPushButton(QStringLiteral("Cancel"), this);
    BCAN->setObjectName(QStringLiteral("BCAN"));
    BCAN->setAutoDefault(false);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    bottom->setAutoFillBackground(true);
    bottom->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(bottom);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->addWidget(new QLabel(QStringLiteral("Username:"), bottom), 0, 0);
    grid->addWidget(User, 0, 1);
    grid->addWidget(BOK, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), bottom), 1, 0);
    grid->addWidget(Pass, 1, 1);
    grid->addWidget(BCAN, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(8);
    column->addWidget(Title);
    column->addWidget(Label1);
    column->addStretch(1);
    column->addWidget(POR);
    column->addStretch(1);
    column->addWidget(bottom);

    connect(BOK, &QPushButton::clicked, this, &TFLogIn::BOKClick);
    connect(BCAN, &QPushButton::clicked, this, &TFLogIn::BCANClick);

    setFixedSize(440, 300);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    User->setFocus();
}

void TFLogIn::showBanner(const QString& text, const QColor& colour)
{
    POR->setText(text);
    QPalette palette = POR->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Window, QColor(0x0b, 0x2a, 0x5b));
    POR->setPalette(palette);
}

void TFLogIn::FormActivate()
{
    if (m_activated)
        return;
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
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFLogIn::BOKClick()
{
    if (IntervalDatesHook)
        IntervalDatesHook(QDate::currentDate());

    const QString user = User->text();
    if (!m_signIn.findAccount(user, Pass->text())) {
        // The banner stays on the screen through the pause, which takes no input.
        showBanner(QStringLiteral("Try again!"), Qt::red);
        POR->setVisible(true);
        repaint();
        m_dm.ports().pause->wait(2000);
        POR->setVisible(false);
        showBanner(RestingBanner, Qt::white);
        User->clear();
        Pass->clear();
        User->setFocus();
        return;
    }

    m_dm.SignedInUser = user;
    m_signIn.recordSignIn(user);
    emit signedIn(user);
    // The login window stays open, out of sight, until the main window closes.
    hide();
}

void TFLogIn::BCANClick()
{
    reject();
}

void TFLogIn::reject()
{
    close();
}

void TFLogIn::closeEvent(QCloseEvent* event)
{
    // Closing this window, by any means, ends the program; nothing is written.
    event->accept();
    QCoreApplication::quit();
}

void TFLogIn::Label1Click()
{
    m_dm.ports().desktop->openAddress(ProductInfo::WebAddress);
}

void TFLogIn::paintEvent(QPaintEvent* event)
{
    // The background picture: a quiet gradient in the product's colours.
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, QColor(0xe8, 0xf0, 0xfb));
    gradient.setColorAt(1.0, QColor(0xa9, 0xc3, 0xe8));
    painter.fillRect(rect(), gradient);
    QDialog::paintEvent(event);
}
