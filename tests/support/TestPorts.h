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
#include <QTest>

#include <functional>

// A message as the user would have seen it.
struct ShownMessage {
    enum class Kind {
        Error,
        Warning,
        Information,
        Question
    } kind;
    QString text;
    QString title;
    QString details = {}; // shown on request, below the text
    bool examined = false; // the test has looked at it (RecordingMessages::markExamined)
};

// Keeps every message; answers questions from a script (default: No), or
// from onConfirm when it is set (a test that acts while the question is open).
//
// An error or a warning fails the test unless the test expected it: a test
// that provokes one checks what was shown and then says so with
// markExamined() (or drops the messages with shown.clear()). An error or
// warning still unexamined when the recorder goes (at the end of the test
// function, or in cleanup() for the fixtures that hold one) fails the test
// function that is running, with its text and title. Information and
// questions do not: a question is answered by the script the test wrote, and
// information tells of something that went as asked.
class RecordingMessages : public Messages {
public:
    RecordingMessages() = default;
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;
    ~RecordingMessages() override { failOnUnexpected(); }

    void error(const QString& text, const QString& title) override
    {
        shown.append({ShownMessage::Kind::Error, text, title});
    }
    void errorWithDetails(const QString& text, const QString& title, const QString& details) override
    {
        shown.append({ShownMessage::Kind::Error, text, title, details});
    }
    void warning(const QString& text, const QString& title) override
    {
        shown.append({ShownMessage::Kind::Warning, text, title});
    }
    void information(const QString& text, const QString& title) override
    {
        shown.append({ShownMessage::Kind::Information, text, title});
    }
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

    // The test expected every message shown so far.
    void markExamined()
    {
        for (ShownMessage& m : shown)
            m.examined = true;
    }
    // The errors and warnings no test has examined, one description each.
    QStringList unexpected() const
    {
        QStringList out;
        for (const ShownMessage& m : shown) {
            if (m.examined || (m.kind != ShownMessage::Kind::Error && m.kind != ShownMessage::Kind::Warning))
                continue;
            QString line =
                QStringLiteral("%1 \"%2\": %3")
                    .arg(m.kind == ShownMessage::Kind::Error ? QStringLiteral("error") : QStringLiteral("warning"),
                         m.title, m.text);
            if (!m.details.isEmpty())
                line += QStringLiteral(" [details: %1]").arg(m.details);
            out << line;
        }
        return out;
    }
    // Fails the running test function when an error or warning is left that
    // the test did not examine; afterwards they count as examined, so each is
    // reported once. Outside a test function (helper programs, benchmarks)
    // the caller reads the messages itself.
    void failOnUnexpected()
    {
        const QStringList left = unexpected();
        markExamined();
        if (left.isEmpty() || !QTest::currentTestFunction())
            return;
        const QString report =
            QStringLiteral("unexpected message(s) shown to the user (a test that expects one checks it, "
                           "then calls markExamined()):\n   ")
            + left.join(QStringLiteral("\n   "));
        if (QTest::currentTestFailed())
            qWarning("%s", qPrintable(report)); // already failing: context for the first failure
        else
            QTest::qFail(qPrintable(report), __FILE__, __LINE__);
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
