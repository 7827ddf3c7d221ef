/*
 * Drives the login window through a fleet fixture and checks what each sign-in attempt leaves
 * behind. On success that is the signed-in user, one new AdminLog row with computer name, IP and
 * time, and the main window with its status text. On failure it is a single 2000 ms pause showing
 * a red "Try again!" banner, followed by emptied fields and the focus back in the user box.
 * WatchingPause records each wait instead of sleeping, reading the window through a reference to a
 * pointer that is set only after the fixture has built the windows. The last test uses QtPause and
 * samples screen pixels from a timer, to see that the banner stays painted and every input is
 * ignored while the pause lasts.
 */
#include "FleetFixture.h"
#include "controls/LinkLabel.h"
#include "controls/ProductInfo.h"
#include "ui/QtPause.h"
#include "users/WorkstationFacts.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
// Pixels of the banner's red text in what the screen holds of the window.
int redPixelsOnScreen(TFLogIn& window)
{
    // Grabbing from the screen rather than rendering the widget counts only what was actually
    // painted.
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The boolean adds one per pixel that passes all three bounds, so Qt::red (255,0,0)
            // counts but (255,100,100) does not.
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return red;
}

// Notes what the login window showed while the pause lasted.
class WatchingPause : public Pause {
public:
    // Keeps a reference to the caller's pointer because the pause is handed to the fixture before
    // the login window exists; the pointer must be assigned before wait runs.
    explicit WatchingPause(TFLogIn*& window)
        : m_window(window)
    {
    }
    // Records the requested length and snapshots the banner's text (empty while hidden) and colour
    // at the moment the pause starts, so a test can assert what the user sees throughout it.
    void wait(int milliseconds) override
    {
        waits << milliseconds;
        bannerDuringPause = m_window->ui.POR->isVisible() ? m_window->ui.POR->text() : QString();
        bannerColourDuringPause = m_window->ui.POR->palette().color(QPalette::WindowText);
    }
    QList<int> waits;
    QString bannerDuringPause;
    QColor bannerColourDuringPause;

private:
    TFLogIn*& m_window;
};
} // namespace

class tst_SignIn : public QObject {
    Q_OBJECT
private slots:
    void signIn_data();
    void signIn();
    void firstActivationNotesStartDirectory();
    void everyRightOff();
    void intervalDatesSetOnEveryPress();
    void cancelEndsWithoutRecord();
    void bannerOnScreenThroughThePause();
};

void tst_SignIn::signIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("succeeds");
    // The rows show that names and passwords match exactly: 'ANA', 'Ana ' and 'Tajna' all fail. An
    // empty password signs in as Administrator but not as Prazan, so the outcome depends on the
    // stored row and not on emptiness alone.
    QTest::newRow("empty password digest") << QStringLiteral("Administrator") << QString() << true;
    QTest::newRow("own password") << QStringLiteral("Ana") << QStringLiteral("tajna") << true;
    QTest::newRow("other letter case") << QStringLiteral("ANA") << QStringLiteral("tajna") << false;
    QTest::newRow("trailing space") << QStringLiteral("Ana ") << QStringLiteral("tajna") << false;
    QTest::newRow("wrong password") << QStringLiteral("Ana") << QStringLiteral("Tajna") << false;
    QTest::newRow("unknown user") << QStringLiteral("Nobody") << QString() << false;
    QTest::newRow("empty digest") << QStringLiteral("Prazan") << QString() << false;
}

void tst_SignIn::signIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, succeeds);

    // Null until the fixture has built the windows; the pause sees the later assignment through
    // its reference.
    TFLogIn* window = nullptr;
    WatchingPause pause(window);
    FleetFixture f(true, &pause);
    TDM1& dm = *f.dm;
    AppWindows& windows = *f.windows;
    window = &windows.login();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->ui.User->text(), QStringLiteral("Administrator"));
    QVERIFY(!window->ui.POR->isVisible());

    // Counted before the attempt, so success can be checked as exactly one more row and failure as
    // no change; scalar returns text, hence the toInt.
    const QString logRows = f.db.scalar(QStringLiteral("SELECT count(*) FROM AdminLog"));
    window->ui.User->setText(user);
    window->ui.Pass->setText(password);
    // One millisecond back, so a log time stored at millisecond precision in the same millisecond
    // still counts as after the press.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    QTest::keyClick(window->ui.Pass, Qt::Key_Return);

    if (succeeds) {
        QCOMPARE(dm.SignedInUser, user);
        QCOMPARE(dm.TAdmin.text(QStringLiteral("KorisnikX")), user);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM AdminLog")), QString::number(logRows.toInt() + 1));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT KorisnikX FROM AdminLog ORDER BY ID DESC LIMIT 1")), user);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT Racunalo FROM AdminLog ORDER BY ID DESC LIMIT 1")),
                 WorkstationFacts::computerName());
        const QString ip = f.db.scalar(QStringLiteral("SELECT IP FROM AdminLog ORDER BY ID DESC LIMIT 1"));
        QVERIFY2(ip.isEmpty() || QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ip).hasMatch(),
                 qPrintable(ip));
        const QDateTime when =
            QDateTime::fromString(f.db.scalar(QStringLiteral("SELECT Datum FROM AdminLog ORDER BY ID DESC LIMIT 1")),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(when >= before && when <= QDateTime::currentDateTime());
        // The status text upper-cases the name, e.g. 'Ana' gives 'Active user: ANA'.
        QCOMPARE(windows.main().ui.ST1[2]->text(), QStringLiteral("Active user: ") + user.toUpper());
        QVERIFY(windows.main().isVisible());
        QVERIFY(!window->isVisible());
        // A successful sign-in never asks for a pause.
        QVERIFY(pause.waits.isEmpty());
    } else {
        QCOMPARE(dm.SignedInUser, QString());
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM AdminLog")), logRows);
        // Exactly one wait of 2000 ms per failed attempt.
        QCOMPARE(pause.waits, QList<int>{2000});
        QCOMPARE(pause.bannerDuringPause, QStringLiteral("Try again!"));
        QCOMPARE(pause.bannerColourDuringPause, QColor(Qt::red));
        // After the pause the banner is hidden and its prompt restored, so the red text shows only
        // while the wait lasts.
        QVERIFY(!window->ui.POR->isVisible());
        QCOMPARE(window->ui.POR->text(), QStringLiteral("Enter your credentials"));
        QCOMPARE(window->ui.User->text(), QString());
        QCOMPARE(window->ui.Pass->text(), QString());
        QVERIFY(window->isVisible());
        QVERIFY(!windows.main().isVisible());
        // QTRY_ because the focus moves through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->ui.User));
    }
    // Neither path shows a message box; a failure is reported only through the banner.
    QVERIFY(f.ports.messages.shown.isEmpty());
}

void tst_SignIn::firstActivationNotesStartDirectory()
{
    FleetFixture f;
    QVERIFY(f.dm->StartDirectory.isEmpty());
    f.login().show();
    // StartDirectory stays empty until the window is first shown and then names the database's
    // directory; comparing as QDir compares directories, not path strings.
    QCOMPARE(QDir(f.dm->StartDirectory), QDir(f.db.dir()));
    QTest::mouseClick(f.login().ui.Label1, Qt::LeftButton);
    QCOMPARE(f.ports.desktop.addresses, QStringList{ProductInfo::WebAddress});
}

void tst_SignIn::everyRightOff()
{
    FleetFixture f;
    f.login().show();
    // With the default fixture this lower-case name signs in with 'x'; SignedInUser keeps the
    // typed case while the status text upper-cases it.
    f.login().ui.User->setText(QStringLiteral("administrator"));
    f.login().ui.Pass->setText(QStringLiteral("x"));
    f.login().ui.BOK->click();
    QCOMPARE(f.dm->SignedInUser, QStringLiteral("administrator"));

    TFGlavni& m = f.main();
    // Each action listed here must be disabled with every right off, while the five actions
    // checked below stay enabled whatever the rights.
    const QList<QAction*> governed = {
        m.ui.MVozniAdmin,     m.ui.MVoziloNovo,     m.ui.MVoziloBrisi,      m.ui.PVoziloBrisi, m.ui.MVoziloOsnovne,
        m.ui.PVoziloOsnovne,  m.ui.MVoziloDetaljne, m.ui.PVoziloDetaljne,   m.ui.MVoziloPrint, m.ui.PVoziloPrint,
        m.ui.MPretKorisnik,   m.ui.MPretOsiguranje, m.ui.MPretRegistracija, m.ui.MPretSasija,  m.ui.MPretUgovor,
        m.ui.MUpozOsiguranje, m.ui.MUpozAparat,     m.ui.MUpozRegistracija, m.ui.MUpozServis,  m.ui.MVehicleCosts,
        m.ui.MFleetCosts};
    for (QAction* action : governed)
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(!m.ui.GNovi->isEnabled());
    for (QAction* action : {m.ui.Promjenalozinke1, m.ui.Databaseupdate1, m.ui.Izlaz2, m.ui.EULA1, m.ui.Oprogramu2})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(m.ui.CMarka->isEnabled());
    QCOMPARE(m.ui.ST1[2]->text(), QStringLiteral("Active user: ADMINISTRATOR"));
}

void tst_SignIn::intervalDatesSetOnEveryPress()
{
    FleetFixture f;
    QList<QDate> dates;
    // Both presses must report today's date, the failing one included, so the dates are set
    // whether or not the sign-in succeeds.
    f.login().IntervalDatesHook = [&](const QDate& d) { dates << d; };
    f.login().show();
    f.login().ui.Pass->setText(QStringLiteral("wrong"));
    f.login().ui.BOK->click();
    f.login().ui.User->setText(QStringLiteral("Administrator"));
    f.login().ui.BOK->click();
    QCOMPARE(dates, (QList<QDate>{QDate::currentDate(), QDate::currentDate()}));
}

void tst_SignIn::cancelEndsWithoutRecord()
{
    FleetFixture f;
    f.login().show();
    QTest::keyClick(f.login().ui.User, Qt::Key_Escape);
    QVERIFY(!f.login().isVisible());
    QVERIFY(!f.main().isVisible());
    // Escape closes the login window without opening the main window; the default fixture's log
    // keeps its four rows.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM AdminLog")), QStringLiteral("4"));
}

// The real pause: while it lasts the window keeps showing "Try again!" and
// takes no input, not even a press of OK with a password that would sign in.
void tst_SignIn::bannerOnScreenThroughThePause()
{
    QtPause pause;
    FleetFixture f(true, &pause);
    TFLogIn& window = f.login();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No red before any attempt, so every red pixel counted later comes from the banner.
    QCOMPARE(redPixelsOnScreen(window), 0);

    QList<int> redDuringPause;
    QTimer sampler;
    sampler.setInterval(100);
    // Ticks can only be handled while the Return press below is being processed, so at least two
    // of them landing proves the pause keeps the event loop running. Each tick also tries the
    // valid credentials by Return and by OK.
    connect(&sampler, &QTimer::timeout, &window, [&] {
        redDuringPause << redPixelsOnScreen(window);
        window.ui.User->setText(QStringLiteral("Ana"));
        window.ui.Pass->setText(QStringLiteral("tajna"));
        QTest::keyClick(window.ui.Pass, Qt::Key_Return);
        QTest::mouseClick(window.ui.BOK, Qt::LeftButton);
    });
    sampler.start();
    window.ui.Pass->setText(QStringLiteral("wrong"));
    // Returns only after the failed attempt, pause included, has been handled.
    QTest::keyClick(window.ui.Pass, Qt::Key_Return);
    sampler.stop();

    QVERIFY2(redDuringPause.size() >= 2, "the window was not painted while the pause lasted");
    // Every sample, not just the first, must hold more than 30 red pixels, so a banner that
    // vanished partway through the pause fails.
    for (int red : redDuringPause)
        QVERIFY2(red > 30, "the banner was not on the screen throughout the pause");
    QCOMPARE(f.dm->SignedInUser, QString());
    QVERIFY(!f.main().isVisible());
    QCOMPARE(window.ui.User->text(), QString());
    QCOMPARE(window.ui.Pass->text(), QString());
    // QTRY_ waits for the repaint after the banner is hidden.
    QTRY_COMPARE(redPixelsOnScreen(window), 0);
}

QTEST_MAIN(tst_SignIn)
#include "tst_SignIn.moc"
