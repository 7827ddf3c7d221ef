#include "ui/QtPause.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace {

// Throws away what the user does while the pause lasts: keys, clicks, the
// wheel, touches, and closing a window. Painting and the window system's
// other traffic go on, so what the window shows reaches the screen.
class DropsInput : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->isInputEvent())
            return true;
        switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

void QtPause::wait(int milliseconds)
{
    DropsInput dropsInput;
    qApp->installEventFilter(&dropsInput);
    QEventLoop loop;
    // A coarse timer (Qt's choice from two seconds up) may fire 5% early;
    // the pause must last its whole time.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // Input that reached the queue as the time ran out belongs to the pause too.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&dropsInput);
}
