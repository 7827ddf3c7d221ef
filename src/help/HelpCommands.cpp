#include "HelpCommands.h"

#include "Desktop.h"
#include "ProductInfo.h"
#include "TFAbout.h"

HelpCommands::HelpCommands(const Ports& ports, QWidget* parentWindow)
    : QObject(parentWindow)
    , m_ports(ports)
    , m_about(new TFAbout(*ports.desktop, parentWindow))
{
}

HelpCommands::~HelpCommands()
{
    delete m_about.data();
}

void HelpCommands::EULA1Click()
{
    m_ports.desktop->openDocument(ProductInfo::ManualFileName);
}

void HelpCommands::Oprogramu2Click()
{
    m_about->exec();
}
