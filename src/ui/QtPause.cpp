#include "QtPause.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

void QtPause::wait(int milliseconds)
{
    QWidget* window = QApplication::activeWindow();
    if (window)
        window->setEnabled(false);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    // Keystrokes and clicks queued during the wait reach a disabled window and are dropped.
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (window)
        window->setEnabled(true);
}
