#pragma once

#include "ports/AppControl.h"
#include "ports/Desktop.h"
#include "ports/Messages.h"
#include "ports/Pause.h"
#include "ports/Ports.h"
#include "ports/WaitIndicator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A message as the user would have seen it.
struct ShownMessage {
    enum class Kind { Error, Warning, Information, Question } kind;
    QString text;
    QString title;
    QString details = {}; // shown on request, below the text
};

// Keeps every message; answers questions from a script (default: No), or
// from onConfirm when it is set (a test that acts while the question is open).
class RecordingMessages : public Messages {
public:
    void error(const QString& text, const QString& title) override { shown.append({ShownMessage::Kind::Error, text, title}); }
    void errorWithDetails(const QString& text, const QString& title, const QString& details) override
    {
        shown.append({ShownMessage::Kind::Error, text, title, details});
    }
    void warning(const QString& text, const QString& title) override { shown.append({ShownMessage::Kind::Warning, text, title}); }
    void information(const QString& text, const QString& title) override { shown.append({ShownMessage::Kind::Information, text, title}); }
    bool confirm(const QString& text, const QString& title) override
    {
        shown.append({ShownMessage::Kind::Question, text, title});
        if (onConfirm)
            return onConfirm(text);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    bool askOkCancel(const QString& text, const QString& title) override { return confirm(text, title); }
    QStringList texts() const
    {
        QStringList out;
        for (const ShownMessage& m : shown)
            out << m.text;
        return out;
    }
    QList<ShownMessage> shown;
    QList<bool> answers;
    std::function<bool(const QString&)> onConfirm;
};

class RecordingDesktop : public Desktop {
public:
    void openDocument(const QString& path) override { documents << path; }
    void openAddress(const QString& url) override { addresses << url; }
    QStringList documents;
    QStringList addresses;
};

class RecordingPause : public Pause {
public:
    void wait(int milliseconds) override { waits << milliseconds; }
    QList<int> waits;
};

class RecordingAppControl : public AppControl {
public:
    void endApplication() override { ++endRequests; }
    int endRequests = 0;
};

class RecordingWaitIndicator : public WaitIndicator {
public:
    void waitStarted() override { ++started; }
    void waitEnded() override { ++ended; }
    int started = 0;
    int ended = 0;
};

// All the recorders, ready to hand to logic as Ports.
struct TestPorts {
    RecordingMessages messages;
    RecordingDesktop desktop;
    RecordingPause pause;
    RecordingAppControl app;
    RecordingWaitIndicator wait;
    Ports ports() { return Ports{&messages, &desktop, &pause, &app, &wait}; }
};
