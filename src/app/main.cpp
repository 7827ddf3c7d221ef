/*
 * Starts the program by building the Qt-backed ports, choosing the database from the command line
 * or the MOTRINO_DATABASE variable, then creating the data module and the windows and showing the
 * sign-in window before the event loop runs. A refused database choice ends with exit code 2
 * before any window exists. ApplicationEnded thrown while the data module or the windows are built
 * ends with code 1.
 */
#include "app/AppWindows.h"
#include "app/DatabaseChoice.h"
#include "app/MotrinoApplication.h"
#include "app/TFGlavni.h"
#include "data/BackgroundBackup.h"
#include "data/DatabaseFile.h"
#include "data/DateTimes.h"
#include "data/TDM1.h"
#include "ports/AppControl.h"
#include "ui/QtAppControl.h"
#include "ui/QtDesktop.h"
#include "ui/QtMessages.h"
#include "ui/QtPause.h"
#include "ui/QtWaitIndicator.h"
#include "users/AccountRules.h"
#include "users/TFLogIn.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTextStream>

#include <memory>

int main(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    MotrinoApplication app(argc, argv);
    QtMessages messages;
    QtDesktop desktop;
    QtPause pause;
    QtAppControl appControl;
    QtWaitIndicator waitIndicator;
    app.setMessages(&messages);
    // Ports points at the five objects above, which outlive dm and windows because those are
    // declared later, inside the try block.
    const Ports ports{&messages, &desktop, &pause, &appControl, &waitIndicator};

    const DatabaseChoice database =
        DatabaseChoice::fromCommandLine(app.arguments(), qEnvironmentVariable("MOTRINO_DATABASE"));
    if (!database.error.isEmpty()) {
        QTextStream(stderr) << "motrino: " << database.error << "\n";
        return 2;
    }
    try {
        TDM1 dm(ports);
        dm.Konekcija.setLocation(database.location);
        AccountRules::install(dm);
        AppWindows windows(dm);
        // Today's backup of the shared file is made while the user signs in; a
        // failure stays in a corner of the status bar. A server database is
        // backed up with the server's own tools.
        std::unique_ptr<BackgroundBackup> backup;
        if (!DatabaseFile::isServer(database.location)) {
            // A relative location is made absolute against the current directory at start. The
            // backup is declared after windows, so it is destroyed first and its lambda never
            // reaches a destroyed window.
            backup = std::make_unique<BackgroundBackup>(QDir::current().absoluteFilePath(database.location));
            QObject::connect(backup.get(), &BackgroundBackup::failed, &windows.main(), [&windows](const QString& text) {
                // Each failure adds its own stretching label. A minimum width of 1 lets a long
                // text shrink rather than widen the window, and the tooltip keeps the whole text.
                auto* note = new QLabel(text);
                note->setToolTip(text);
                note->setMinimumWidth(1);
                windows.main().statusBar()->addWidget(note, 1);
            });
            backup->start();
        }
        windows.login().show();
        return app.exec();
    } catch (const ApplicationEnded&) {
        return 1;
    }
}
