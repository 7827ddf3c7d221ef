#pragma once

#include "Messages.h"

class QWidget;

// Modal message boxes with an OK button; questions are Yes/No with No as default.
class QtMessages : public Messages {
public:
    void error(const QString& text, const QString& title) override;
    void errorWithDetails(const QString& text, const QString& title, const QString& details) override;
    void warning(const QString& text, const QString& title) override;
    void information(const QString& text, const QString& title) override;
    bool confirm(const QString& text, const QString& title) override;
};
