#include "app/MotrinoApplication.h"
#include "controls/ErrorGuard.h"
#include "data/Dataset.h"
#include "support/TestPorts.h"

#include <QPushButton>
#include <QTest>

namespace {
RecordingMessages* recorder = nullptr;

class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Division by zero");
        if (event->type() == QEvent::User + 1)
            throw AbortAction();
        if (event->type() == QEvent::User + 2) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};
} // namespace

class tst_GeneralErrorReport : public QObject {
    Q_OBJECT
private slots:
    void init() { recorder->shown.clear(); }
    // The recorder outlives every test function: what one of them left unexamined fails it here.
    void cleanup() { recorder->failOnUnexpected(); }

    void errorIsShownAndTheProgramGoesOn()
    {
        Thrower target;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 2)));
        QCoreApplication::processEvents();
        QCOMPARE(recorder->texts(), QStringList{QStringLiteral("Division by zero")});
        QCOMPARE(recorder->shown.first().title, QStringLiteral("Motrino"));
        QCOMPARE(recorder->shown.first().kind, ShownMessage::Kind::Error);
        recorder->markExamined();
        QCOMPARE(target.handled, 1);
    }

    void abortIsSilent()
    {
        Thrower target;
        QEvent abort(QEvent::Type(QEvent::User + 1));
        QCoreApplication::sendEvent(&target, &abort);
        QVERIFY(recorder->shown.isEmpty());
    }

    // A button's command runs through the guard, as every command of the
    // program does: the error is shown where it stops, before it could travel
    // back through the toolkit's mouse handling (which has no exception
    // tables and would leave its event behind), and the next click works.
    void errorInsideAButtonHandler()
    {
        QPushButton button(QStringLiteral("Go"));
        int clicks = 0;
        ErrorGuard::connect(&button, &QPushButton::clicked, &button, [&] {
            if (++clicks == 1)
                throw std::runtime_error("Floating point division by zero");
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(recorder->texts(), QStringList{QStringLiteral("Floating point division by zero")});
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(recorder->shown.size(), 1);
        recorder->markExamined();
    }
};

int main(int argc, char** argv)
{
    MotrinoApplication app(argc, argv);
    RecordingMessages messages;
    recorder = &messages;
    app.setMessages(&messages);
    tst_GeneralErrorReport test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_GeneralErrorReport.moc"
