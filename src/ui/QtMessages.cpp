/*
 * Shows every message and question of the program through one modal box builder. ask parents the
 * box on the active modal window, or else the active window, sets the default button and optional
 * details, and blocks until a button is pressed. The wrappers fix the icon and buttons, and
 * confirm and askOkCancel turn the pressed button into a bool.
 */
#include "ui/QtMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QShortcut>

namespace {

QWidget* activeParent()
{
    // A running modal dialog is preferred, so a box raised while one is open is parented to that
    // dialog rather than to the main window.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

} // namespace

// Ctrl+C copies the text on every platform, so a user can pass an error on word for word.
QMessageBox::StandardButton QtMessages::ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton, const QString& details)
{
    QMessageBox box(icon, title, text, buttons, activeParent());
    box.setDefaultButton(defaultButton);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // Parented to the box, so the shortcut is deleted with it; it copies only the main text, not
    // the details.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] { QApplication::clipboard()->setText(box.text()); });
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtMessages::error(const QString& text, const QString& title)
{
    ask(QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessages::errorWithDetails(const QString& text, const QString& title, const QString& details)
{
    ask(QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok, details);
}

void QtMessages::warning(const QString& text, const QString& title)
{
    ask(QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessages::information(const QString& text, const QString& title)
{
    ask(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessages::confirm(const QString& text, const QString& title)
{
    return ask(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool QtMessages::askOkCancel(const QString& text, const QString& title)
{
    return ask(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}
