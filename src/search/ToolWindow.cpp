/*
 * Gives the search windows their shared look and placement. setUp, called from each window's
 * constructor, makes it a modal tool window whose title bar has only a close button, and
 * fitAndCentre, called before each exec, sizes it and centres it.
 */
#include "search/ToolWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace ToolWindow {

void setUp(QDialog& window)
{
    window.setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    window.setModal(true);
}

void fitAndCentre(QDialog& window, int minimumWidth, int minimumHeight)
{
    window.adjustSize();
    window.resize(qMax(window.width(), minimumWidth), qMax(window.height(), minimumHeight));
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace ToolWindow
