#include "users/TFLozinka.h"

#include "data/TDM1.h"
#include "users/UserAdministration.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFLozinka::TFLozinka(TDM1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FLozinka"));
    auto passwordField = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        return edit;
    };
    Edit1 = passwordField("Edit1");
    Edit2 = passwordField("Edit2");
    Edit3 = passwordField("Edit3");
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Current passwod:"), Edit1);
    form->addRow(QStringLiteral("New password:"), Edit2);
    form->addRow(QStringLiteral("New password (again):"), Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->addLayout(form);
    column->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(380, 160)));

    connect(BitBtn2, &QPushButton::clicked, this, &TFLozinka::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFLozinka::BitBtn2Click()
{
    if (UserAdministration::ChangePassword(m_dm, Edit1->text(), Edit2->text(), Edit3->text()))
        accept();
}

void TFLozinka::done(int result)
{
    QDialog::done(result);
    Edit1->setFocus();
}
