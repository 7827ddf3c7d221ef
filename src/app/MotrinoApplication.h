#pragma once

#include <QApplication>

class Messages;

// The application object. Every event passes through notify, which is where
// an error that no routine handled ends up: it is shown as a message box and
// the program goes on with the next event. Nothing reaches Qt's event loop.
class MotrinoApplication : public QApplication {
    Q_OBJECT
public:
    MotrinoApplication(int& argc, char** argv);

    void setMessages(Messages* messages) { m_messages = messages; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The general error report: the error's text in a box titled "Motrino".
    void showException(const QString& text);

private:
    Messages* m_messages = nullptr;
};
