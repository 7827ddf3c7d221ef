#pragma once

#include "users/SignIn.h"

#include <QDate>
#include <QDialog>
#include <functional>

class LinkLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM1;

// The login window: the first window the user sees and the one whose closing
// ends the program. A successful sign-in records the login and announces it;
// the application then applies the account's rights to the main window and
// shows it.
class TFLogIn : public QDialog {
    Q_OBJECT
public:
    explicit TFLogIn(TDM1& dm, QWidget* parent = nullptr);

    // Called with today's date on every press of "OK", before the check:
    // the expiry warnings' date interval starts from the day of sign-in.
    std::function<void(const QDate&)> IntervalDatesHook;

    // The window's controls, each named like its object name.
    struct Ui {
        QLabel* Title = nullptr; // the product's name in large letters (no object name)
        LinkLabel* Label1 = nullptr; // the web address; a click opens it in the browser
        QLabel* POR =
            nullptr; // the message banner, hidden at rest; "Try again!" in red through the pause after a refusal
        QLineEdit* User = nullptr; // "Username:", the administrator's name at first
        QLineEdit* Pass = nullptr; // "Password:", shown as asterisks
        QPushButton* BOK = nullptr; // "OK": signs in
        QPushButton* BCAN = nullptr; // "Cancel": closes the window, which ends the program
    };
    Ui ui;

    SignIn& signIn() { return m_signIn; }

    void FormActivate();
    void BOKClick();
    void BCANClick();
    void Label1Click();

signals:
    // The user is signed in and the login recorded; this window hides right after.
    void signedIn(const QString& user);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showBanner(const QString& text, const QColor& colour);

    TDM1& m_dm;
    SignIn m_signIn;
    bool m_activated = false;
};
