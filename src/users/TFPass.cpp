/*
 * Guards the user administration window behind a password. The typed text is checked against the
 * accounts table, and only on a match does this window hide and run the TFAdmin window modally.
 * When that window closes, this one closes as accepted.
 */
#include "users/TFPass.h"

#include "data/TDM1.h"
#include "ports/Messages.h"
#include "users/TFAdmin.h"
#include "users/UserAdministration.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFPass::TFPass(TDM1& dm, TFAdmin& admin, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
    , m_admin(admin)
{
    setObjectName(QStringLiteral("FPass"));
    ui.Password = new QLineEdit(this);
    ui.Password->setObjectName(QStringLiteral("Password"));
    ui.Password->setEchoMode(QLineEdit::Password);
    ui.Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    ui.BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    ui.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ui.BitBtn1->setDefault(true);
    ui.BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    ui.BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    ui.BitBtn2->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->addWidget(new QLabel(QStringLiteral("Enter password:"), this), 0, 0, 1, 2);
    grid->addWidget(ui.Password, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ui.BitBtn1);
    buttons->addWidget(ui.BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setFixedSize(340, 130);

    connect(ui.BitBtn1, &QPushButton::clicked, this, &TFPass::BitBtn1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFPass::BitBtn1Click()
{
    // The check is given the accounts table and the typed text; a refusal shows an error and keeps
    // this window open for another try.
    if (!UserAdministration::PasswordMatches(m_dm.TAdmin, ui.Password->text())) {
        m_dm.ports().messages->error(QStringLiteral("Wrong password!"), QStringLiteral("Enter password"));
        return;
    }
    // The window is hidden first, so the two dialogs are not on screen together while TFAdmin
    // runs.
    hide();
    m_admin.exec();
    accept();
}

void TFPass::done(int result)
{
    QDialog::done(result);
    // The focus returns to the password field on every close.
    ui.Password->setFocus();
}
