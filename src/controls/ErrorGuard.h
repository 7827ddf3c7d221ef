#pragma once

#include "ports/AbortAction.h"
#include "ports/ApplicationEnded.h"
#include "ports/Messages.h"

#include <QObject>
#include <QString>

#include <cstdio>
#include <exception>
#include <utility>

// Where an error stops on its way out of the program's own code. Qt calls us
// from slots, event handlers, delegates and key handling; an exception must
// never travel back through those frames (the toolkit is built without
// exception tables, so nothing on the way would be cleaned up). Every such
// entry point runs its work through run(), which shows an error that no
// routine handled as the general error report and tells the caller whether
// the work went through.
namespace ErrorGuard {

inline Messages*& installedMessages()
{
    static Messages* messages = nullptr;
    return messages;
}

// The application installs its message boxes once; tests install a recorder.
inline void setMessages(Messages* messages) { installedMessages() = messages; }

// The general error report: the error's text in a box titled "Motrino".
inline void report(const QString& text, const QString& title = QStringLiteral("Motrino"))
{
    if (Messages* messages = installedMessages())
        messages->error(text, title);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

// Runs the work; true when it finished without an error. A before-event that
// stopped its action on purpose (AbortAction) and an application that is
// ending are not reported.
template <typename Work>
bool run(Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const AbortAction&) {
    } catch (const ApplicationEnded&) {
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error."));
    }
    return false;
}

// Connects a signal to work that runs through run(), in the receiver's context.
template <typename Sender, typename Signal, typename Work>
QMetaObject::Connection connect(Sender* sender, Signal signal, const QObject* context, Work work)
{
    return QObject::connect(sender, signal, context, [work] { run(work); });
}

// Installs a recorder for as long as it lives (tests, a second data module).
class Installed {
public:
    explicit Installed(Messages* messages)
        : m_previous(installedMessages())
    {
        setMessages(messages);
    }
    ~Installed() { setMessages(m_previous); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    Messages* m_previous;
};

} // namespace ErrorGuard
