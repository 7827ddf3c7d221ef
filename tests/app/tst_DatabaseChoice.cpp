/*
 * Checks, row by row, which database location DatabaseChoice::fromCommandLine picks from the
 * arguments and one environment value. It also checks that an error is reported exactly when no
 * location comes back.
 */
#include "app/DatabaseChoice.h"

#include <QDir>
#include <QTest>

// Which database the program opens, from its command line and environment.
class tst_DatabaseChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<QString>("environment"); // MOTRINO_DATABASE
        QTest::addColumn<QString>("location"); // empty when the command line is refused
        // The URL carries a port and a query, so a row passes only if the whole text survives
        // unchanged.
        const QString url = "postgresql://fleet@server:5433/fleet?sslmode=require";
        // A relative file named on the command line is expected to be resolved against the working
        // directory.
        const QString cwd = QDir::currentPath();
        // clang-format off
        QTest::newRow("nothing set: the file in the working directory, found anew at every open")
            << QStringList() << QString() << "garvik.dbfx";
        QTest::newRow("environment URL") << QStringList() << url << url;
        QTest::newRow("service name") << QStringList() << "postgresql:///?service=fleet" << "postgresql:///?service=fleet";
        QTest::newRow("command line over environment") << QStringList{"--database", url} << "other.dbfx" << url;
        QTest::newRow("joined form") << QStringList{"--database=" + url} << QString() << url;
        // The relative path is made absolute against the working directory, unlike the default
        // file name, which stays relative.
        QTest::newRow("a file named on purpose stays that file") << QStringList{"--database", "shared/garvik.dbfx"} << QString()
                                                                 << cwd + "/shared/garvik.dbfx";
        QTest::newRow("environment file") << QStringList() << "/srv/fleet.dbfx" << "/srv/fleet.dbfx";
        QTest::newRow("other arguments pass by") << QStringList{"-style", "fusion"} << QString() << "garvik.dbfx";
        // A missing value refuses the command line even though the environment holds a usable URL.
        QTest::newRow("no value") << QStringList{"--database"} << url << QString();
        QTest::newRow("empty joined value") << QStringList{"--database="} << QString() << QString();
        // clang-format on
    }
    void choice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, location);
        // The program name goes first because the function takes the whole argument list.
        const DatabaseChoice choice = DatabaseChoice::fromCommandLine(QStringList{"motrino"} + arguments, environment);
        QCOMPARE(choice.location, location);
        // An empty location must come with an error text, and a found one must come without.
        QCOMPARE(choice.error.isEmpty(), !location.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_DatabaseChoice)
#include "tst_DatabaseChoice.moc"
