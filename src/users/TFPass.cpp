#include "users/TFPass.h"

#include "ports/Messages.h"
#include "data/TDM1.h"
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
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->addWidget(new QLabel(QStringLiteral("Enter password:"), this), 0, 0, 1, 2);
    grid->addWidget(Password, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setFixedSize(340, 130);

    connect(BitBtn1, &QPushButton::clicked, this, &TFPass::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFPass::BitBtn1Click()
{
    if (!UserAdministration::PasswordMatches(m_dm.TAdmin, Password->text())) {
        m_dm.ports().messages->error(QStringLiteral("Wrong password!"), QStringLiteral("Enter password"));
        return;
    }
    hide();
    m_admin.exec();
    accept();
}

void TFPass::done(int result)
{
    QDialog::done(result);
    Password->setFocus();
}
