#include "support/TestDatabase.h"
#include "support/TestPorts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The test support holds every test to what it expects: an error or warning
// that no test examined fails the test function that caused it, and so does
// SQL that the database refuses. Those failures are provoked in a child run of
// this program (FailingCases, chosen by MOTRINO_FAILING_CASES) whose report is
// read back here.

namespace {

// Test functions that must fail, each for one reason; the rest must pass.
class FailingCases : public QObject {
    Q_OBJECT
private slots:
    void leavesAnError()
    {
        TestPorts ports;
        ports.messages.error(QStringLiteral("Disk full"), QStringLiteral("Save"));
    }
    void leavesAWarningAfterAnExaminedError()
    {
        TestPorts ports;
        ports.messages.error(QStringLiteral("Expected"), QStringLiteral("Save"));
        ports.messages.markExamined();
        ports.messages.errorWithDetails(QStringLiteral("Cannot access database!"), QStringLiteral("Error"),
                                        QStringLiteral("locked"));
        ports.messages.warning(QStringLiteral("Account expired"), QStringLiteral("Sign in"));
    }
    void examinesWhatItProvokes()
    {
        TestPorts ports;
        ports.messages.error(QStringLiteral("Disk full"), QStringLiteral("Save"));
        ports.messages.warning(QStringLiteral("Account expired"), QStringLiteral("Sign in"));
        ports.messages.markExamined();
    }
    void leavesOnlyInformationAndQuestions()
    {
        TestPorts ports;
        ports.messages.information(QStringLiteral("Picture saved!"), QStringLiteral("Picture 1"));
        QVERIFY(!ports.messages.confirm(QStringLiteral("Delete record?"), QStringLiteral("Confirm")));
    }
    void queriesATableThatIsNotThere()
    {
        TestDatabase db;
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Nowhere")), QString());
    }
    void writesAFieldThatIsNotThere()
    {
        TestDatabase db;
        db.exec(QStringLiteral("INSERT INTO Gume (Missing) VALUES (1)"));
    }
};

} // namespace

class tst_TestSupport : public QObject {
    Q_OBJECT
private:
    QString m_report;

    // The lines of the child's report from the line that names the function on.
    QString reportOf(const char* function) const
    {
        const QString start = QStringLiteral("FailingCases::%1()").arg(QLatin1String(function));
        const int at = m_report.indexOf(start);
        if (at < 0)
            return QString();
        const int lineStart = m_report.lastIndexOf(u'\n', at) + 1;
        const int next = m_report.indexOf(QRegularExpression(QStringLiteral("\n(PASS|FAIL!|QWARN|QDEBUG) ")), at);
        return m_report.mid(lineStart, next < 0 ? -1 : next - lineStart);
    }

private slots:
    void initTestCase()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOTRINO_FAILING_CASES"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        m_report = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 4); // one failure for each failing case
    }

    // The engine's own words for what it refused, with the statement.
    void cases_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("report");
        // clang-format off
        QTest::newRow("an error nobody examined")
            << "leavesAnError" << QStringList{QStringLiteral("FAIL!"), QStringLiteral("error \"Save\": Disk full")};
        QTest::newRow("what came after the examined ones")
            << "leavesAWarningAfterAnExaminedError"
            << QStringList{QStringLiteral("FAIL!"), QStringLiteral("error \"Error\": Cannot access database! [details: locked]"),
                           QStringLiteral("warning \"Sign in\": Account expired")};
        QTest::newRow("examined") << "examinesWhatItProvokes" << QStringList{QStringLiteral("PASS")};
        QTest::newRow("information and questions") << "leavesOnlyInformationAndQuestions" << QStringList{QStringLiteral("PASS")};
        QTest::newRow("a query the engine refuses")
            << "queriesATableThatIsNotThere"
            << QStringList{QStringLiteral("FAIL!"),
                           TestDatabase::onServer() ? QStringLiteral("relation \"nowhere\" does not exist")
                                                    : QStringLiteral("no such table: Nowhere"),
                           QStringLiteral("in: SELECT count(*) FROM Nowhere")};
        QTest::newRow("a write the engine refuses")
            << "writesAFieldThatIsNotThere"
            << QStringList{QStringLiteral("FAIL!"),
                           TestDatabase::onServer() ? QStringLiteral("column \"missing\" of relation \"Gume\" does not exist")
                                                    : QStringLiteral("table Gume has no column named Missing"),
                           QStringLiteral("in: INSERT INTO Gume (Missing) VALUES (1)")};
        // clang-format on
    }
    void cases()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, report);
        const QString shown = reportOf(qPrintable(function));
        QVERIFY2(shown.startsWith(report.first() + u' '), qPrintable(m_report));
        for (const QString& part : report.mid(1))
            QVERIFY2(shown.contains(part), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("Expected")), qPrintable(shown)); // examined: not reported
        if (report.first() == QLatin1String("FAIL!")) // reported once, not again as the test goes on
            QCOMPARE(m_report.count(QStringLiteral("FailingCases::%1()").arg(function)), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("MOTRINO_FAILING_CASES")) {
        FailingCases cases;
        return QTest::qExec(&cases, argc, argv);
    }
    tst_TestSupport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TestSupport.moc"
