#include "AppWindows.h"

#include "TDM1.h"
#include "TFGlavni.h"
#include "TFLogIn.h"
#include "HelpCommands.h"
#include "UserCommands.h"

#include <QAction>

AppWindows::AppWindows(TDM1& dm)
    : m_dm(dm)
{
    m_login = std::make_unique<TFLogIn>(dm);
    m_main = std::make_unique<TFGlavni>(dm);
    m_login->setMainWindow(m_main.get());
    m_userCommands = new UserCommands(dm, m_main.get());
    m_helpCommands = new HelpCommands(dm.ports(), m_main.get());
    connectCommands();
}

AppWindows::~AppWindows() = default;

void AppWindows::connectCommands()
{
    TFGlavni& m = *m_main;
    connect(m.MVozniAdmin, &QAction::triggered, m_userCommands, &UserCommands::MVozniAdminClick);
    connect(m.Promjenalozinke1, &QAction::triggered, m_userCommands, &UserCommands::Promjenalozinke1Click);
    connect(m.EULA1, &QAction::triggered, m_helpCommands, &HelpCommands::EULA1Click);
    connect(m.Oprogramu2, &QAction::triggered, m_helpCommands, &HelpCommands::Oprogramu2Click);
}
