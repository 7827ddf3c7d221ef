#include "help/HelpCommands.h"

#include "controls/ProductInfo.h"
#include "help/TFAbout.h"
#include "ports/Desktop.h"

HelpCommands::HelpCommands(const Ports& ports, QWidget* parentWindow)
    : QObject(parentWindow)
    , m_ports(ports)
    , m_about(new TFAbout(*ports.desktop, parentWindow))
{
}

HelpCommands::~HelpCommands() { delete m_about.data(); }

void HelpCommands::EULA1Click() { m_ports.desktop->openDocument(ProductInfo::ManualFileName); }

void HelpCommands::Oprogramu2Click()
{
    // Every opening shows the window where the first one did. Left to the
    // toolkit, a reused window is placed again once its frame is known and
    // comes back lower by the frame's title bar.
    if (!m_aboutPlace.isNull())
        m_about->setGeometry(QRect(m_aboutPlace, m_about->size()));
    m_about->exec();
    m_aboutPlace = m_about->geometry().topLeft();
}
