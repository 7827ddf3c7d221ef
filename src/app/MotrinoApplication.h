#pragma once

#include <QApplication>

class Messages;

// The application object. Errors stop at the entry points through which Qt
// calls the program (ErrorGuard); notify is only the last backstop for one
// that slipped past them: it is shown as a message box and the program goes
// on with the next event.
class MotrinoApplication : public QApplication {
    Q_OBJECT
public:
    MotrinoApplication(int& argc, char** argv);

    // Also the messages of every entry point's guard.
    void setMessages(Messages* messages);

    bool notify(QObject* receiver, QEvent* event) override;

    // The general error report: the error's text in a box titled "Motrino".
    void showException(const QString& text);
};
