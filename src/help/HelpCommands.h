#pragma once

#include "ports/Ports.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "help/TFAbout.h"

class QWidget;

// The main window's "Help" commands: the manual and the about window.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    HelpCommands(const Ports& ports, QWidget* parentWindow);
    ~HelpCommands() override;

    // Opens the manual by its bare name in the working directory; nothing happens when it is missing.
    void EULA1Click();
    // Shows the about window modally.
    void Oprogramu2Click();

    TFAbout& aboutWindow() { return *m_about; }

private:
    Ports m_ports;
    QPointer<TFAbout> m_about;
    QPoint m_aboutPlace; // where the about window's client area was first shown
};
