#include "AppWindows.h"

#include "TDM1.h"
#include "TFGlavni.h"
#include "TFLogIn.h"

AppWindows::AppWindows(TDM1& dm)
    : m_dm(dm)
{
    m_login = std::make_unique<TFLogIn>(dm);
    m_main = std::make_unique<TFGlavni>(dm);
    m_login->setMainWindow(m_main.get());
    connectCommands();
}

AppWindows::~AppWindows() = default;

void AppWindows::connectCommands()
{
}
