// Takes the manual's screenshots from the real windows, drawn offscreen over
// a demo database, and writes them as PNG files into the given folder.
//
//   motrino-manual-shots OUTPUT_DIR DATABASE_FILE
//
// The database is copied into a temporary folder first, so the given file is
// never changed.

#include "AccountRules.h"
#include "AppWindows.h"
#include "MotrinoApplication.h"
#include "TDM1.h"
#include "TFGlavni.h"
#include "TFLogIn.h"
#include "TestPorts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

namespace {

QString outputDir;

void shoot(QWidget& window, const QString& name)
{
    window.show();
    QCoreApplication::processEvents();
    const QString path = QDir(outputDir).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path))
        throw std::runtime_error(("cannot write " + path).toStdString());
    QTextStream(stdout) << path << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MotrinoApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: motrino-manual-shots OUTPUT_DIR DATABASE_FILE\n";
        return 2;
    }
    outputDir = args.at(1);
    QDir().mkpath(outputDir);
    QTemporaryDir work;
    if (!QFile::copy(args.at(2), work.filePath(QStringLiteral("garvik.dbfx")))) {
        QTextStream(stderr) << "cannot copy " << args.at(2) << "\n";
        return 1;
    }
    QDir::setCurrent(work.path());

    TestPorts ports;
    try {
        TDM1 dm(ports.ports());
        AccountRules::install(dm);
        AppWindows windows(dm);
        TFLogIn& login = windows.login();
        TFGlavni& main = windows.main();

        shoot(login, QStringLiteral("login"));
        login.BOK->click();
        if (dm.SignedInUser.isEmpty())
            throw std::runtime_error("the demo database did not let Administrator sign in");
        shoot(main, QStringLiteral("fleet"));

        main.CMarka->click();
        main.EMarka->setText(QStringLiteral("o"));
        shoot(main, QStringLiteral("fleet-filtered"));
        main.CMarka->click();
    } catch (const std::exception& error) {
        QTextStream(stderr) << "motrino-manual-shots: " << error.what() << "\n";
        for (const QString& text : ports.messages.texts())
            QTextStream(stderr) << "  message: " << text << "\n";
        return 1;
    }
    return 0;
}
