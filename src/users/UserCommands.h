#pragma once

#include <QObject>
#include <QPointer>

#include "users/TFAdmin.h"
#include "users/TFLozinka.h"
#include "users/TFPass.h"

class QWidget;
class TDM1;

// The main window's commands on accounts: user administration behind the
// password window, and the own password change. The windows are created once.
class UserCommands : public QObject {
    Q_OBJECT
public:
    UserCommands(TDM1& dm, QWidget* parentWindow);
    ~UserCommands() override;

    void MVozniAdminClick();
    void Promjenalozinke1Click();

    TFPass& passWindow() { return *m_pass; }
    TFAdmin& adminWindow() { return *m_admin; }
    TFLozinka& passwordChangeWindow() { return *m_lozinka; }

private:
    TDM1& m_dm;
    QPointer<TFAdmin> m_admin;
    QPointer<TFPass> m_pass;
    QPointer<TFLozinka> m_lozinka;
};
