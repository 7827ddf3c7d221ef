/*
 * Owns the three account windows for the main window's account commands, creating them once and
 * opening them on demand. Each command first finds the signed-in user's own account, titles its
 * window with that account's name and clears the password boxes, so no earlier entry shows.
 */
#include "users/UserCommands.h"

#include "data/Fields.h"
#include "data/TDM1.h"
#include "users/Accounts.h"
#include "users/TFAdmin.h"
#include "users/TFLozinka.h"
#include "users/TFPass.h"

#include <QLineEdit>

UserCommands::UserCommands(TDM1& dm, QWidget* parentWindow)
    : QObject(parentWindow)
    , m_dm(dm)
    , m_admin(new TFAdmin(dm, parentWindow))
    , m_pass(new TFPass(dm, *m_admin, parentWindow))
    , m_lozinka(new TFLozinka(dm, parentWindow))
{
}

UserCommands::~UserCommands()
{
    // The windows live as long as the commands, whoever their parent is.
    delete m_lozinka.data();
    // The password window holds a reference to the administration window, so it is deleted first;
    // a window already destroyed leaves its QPointer null, and deleting null does nothing.
    delete m_pass.data();
    delete m_admin.data();
}

void UserCommands::MVozniAdminClick()
{
    // Without the own account found, no window opens.
    if (!FindOwnAccount(m_dm))
        return;
    m_pass->setWindowTitle(QStringLiteral("Enter password (") + m_dm.TAdmin.text(Fields::Administracija::KorisnikX)
                           + QLatin1Char(')'));
    m_pass->ui.Password->clear();
    m_pass->exec();
}

void UserCommands::Promjenalozinke1Click()
{
    if (!FindOwnAccount(m_dm))
        return;
    m_lozinka->setWindowTitle(QStringLiteral("Change password: (") + m_dm.TAdmin.text(Fields::Administracija::KorisnikX)
                              + QLatin1Char(')'));
    m_lozinka->ui.Edit1->clear();
    m_lozinka->ui.Edit2->clear();
    m_lozinka->ui.Edit3->clear();
    m_lozinka->exec();
}
