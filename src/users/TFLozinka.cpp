/*
 * Asks for the current password and the new one twice, and hands all three to
 * UserAdministration::ChangePassword. The window closes only when that call reports success;
 * otherwise the entries stay for another try. "Cancel" closes without the call.
 */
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
        // As in the login window, each typed character shows as an asterisk.
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        return edit;
    };
    ui.Edit1 = passwordField("Edit1");
    ui.Edit2 = passwordField("Edit2");
    ui.Edit3 = passwordField("Edit3");
    ui.BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    ui.BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    ui.BitBtn2->setDefault(true);
    ui.BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    ui.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ui.BitBtn1->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Current passwod:"), ui.Edit1);
    form->addRow(QStringLiteral("New password:"), ui.Edit2);
    form->addRow(QStringLiteral("New password (again):"), ui.Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ui.BitBtn2);
    buttons->addWidget(ui.BitBtn1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->addLayout(form);
    column->addLayout(buttons);
    // The window is at least 380 by 160, and larger if the labels and fields need it.
    setFixedSize(sizeHint().expandedTo(QSize(380, 160)));

    connect(ui.BitBtn2, &QPushButton::clicked, this, &TFLozinka::BitBtn2Click);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFLozinka::BitBtn2Click()
{
    // Matching and checking the three texts happen inside ChangePassword; this method only acts on
    // its answer.
    if (UserAdministration::ChangePassword(m_dm, ui.Edit1->text(), ui.Edit2->text(), ui.Edit3->text()))
        accept();
}

void TFLozinka::done(int result)
{
    // On every close, accepted or cancelled, the focus goes back to the first field, ready for the
    // next time the window opens.
    QDialog::done(result);
    ui.Edit1->setFocus();
}
