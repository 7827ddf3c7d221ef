#pragma once

#include <QObject>
#include <memory>

class HelpCommands;
class TDM1;
class TFGlavni;
class TFLogIn;
class UserCommands;

// The windows of one run, created in start-up order once the data module
// exists: the login window, then the main window (which loads the tables),
// then every other window, hidden. Commands of the modules are connected to
// the main window's actions here.
class AppWindows : public QObject {
    Q_OBJECT
public:
    explicit AppWindows(TDM1& dm);
    ~AppWindows() override;

    TFLogIn& login() { return *m_login; }
    TFGlavni& main() { return *m_main; }
    UserCommands& userCommands() { return *m_userCommands; }
    HelpCommands& helpCommands() { return *m_helpCommands; }

private:
    void connectCommands();

    TDM1& m_dm;
    std::unique_ptr<TFLogIn> m_login;
    std::unique_ptr<TFGlavni> m_main;
    UserCommands* m_userCommands = nullptr; // owned by the main window
    HelpCommands* m_helpCommands = nullptr;
};
