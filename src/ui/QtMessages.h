#pragma once

#include "ports/Messages.h"

#include <QMessageBox>

class QWidget;

// Modal message boxes with an OK button; questions are Yes/No with No as
// default, or OK/Cancel with Cancel as default.
class QtMessages : public Messages {
public:
    void error(const QString& text, const QString& title) override;
    void errorWithDetails(const QString& text, const QString& title, const QString& details) override;
    void warning(const QString& text, const QString& title) override;
    void information(const QString& text, const QString& title) override;
    bool confirm(const QString& text, const QString& title) override;
    bool askOkCancel(const QString& text, const QString& title) override;

    // A modal box over the active window whose text Ctrl+C copies, as every
    // box of the program does, with optional details; returns the button pressed.
    static QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           const QString& details = QString());
};
