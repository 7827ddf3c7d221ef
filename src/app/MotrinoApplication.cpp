#include "app/MotrinoApplication.h"

#include "controls/ErrorGuard.h"
#include "ports/AppControl.h"

MotrinoApplication::MotrinoApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Motrino"));
    setApplicationVersion(QStringLiteral("4.3"));
}

void MotrinoApplication::setMessages(Messages* messages) { ErrorGuard::setMessages(messages); }

bool MotrinoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortAction&) {
        // A before-event stopped its action on purpose; the user has been told already, or needs no telling.
    } catch (const ApplicationEnded&) {
        // The end was requested through the AppControl port; leave the event loop.
        exit(1);
    } catch (const std::exception& error) {
        showException(QString::fromUtf8(error.what()));
    } catch (...) {
        showException(QStringLiteral("Unknown error."));
    }
    return false;
}

void MotrinoApplication::showException(const QString& text) { ErrorGuard::report(text); }
