#pragma once

#include <QString>

// How logic talks to the user. Windows pass QtMessages; tests pass a recorder.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void error(const QString& text, const QString& title) = 0;
    // An error with the technical reason behind it, shown on request; by default the text alone.
    virtual void errorWithDetails(const QString& text, const QString& title, const QString& details)
    {
        (void)details;
        error(text, title);
    }
    virtual void warning(const QString& text, const QString& title) = 0;
    virtual void information(const QString& text, const QString& title) = 0;
    // Yes/No question with the warning icon; No is the default answer.
    virtual bool confirm(const QString& text, const QString& title) = 0;
    // OK/Cancel question with the question icon; Cancel is the default answer.
    virtual bool askOkCancel(const QString& text, const QString& title) = 0;
};
