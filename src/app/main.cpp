#include "AccountRules.h"
#include "AppControl.h"
#include "AppWindows.h"
#include "BackgroundBackup.h"
#include "Connection.h"
#include "DateTimes.h"
#include "MotrinoApplication.h"
#include "QtAppControl.h"
#include "QtDesktop.h"
#include "QtMessages.h"
#include "QtPause.h"
#include "TDM1.h"
#include "TFGlavni.h"
#include "TFLogIn.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>

int main(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    MotrinoApplication app(argc, argv);
    QtMessages messages;
    QtDesktop desktop;
    QtPause pause;
    QtAppControl appControl;
    app.setMessages(&messages);
    const Ports ports{&messages, &desktop, &pause, &appControl};

    try {
        TDM1 dm(ports);
        AccountRules::install(dm);
        AppWindows windows(dm);
        // Today's backup of the shared file is made while the user signs in; a
        // failure stays in a corner of the status bar.
        BackgroundBackup backup(QDir::current().absoluteFilePath(QString::fromLatin1(Connection::DefaultFileName)));
        QObject::connect(&backup, &BackgroundBackup::failed, &windows.main(), [&windows](const QString& text) {
            auto* note = new QLabel(text);
            note->setToolTip(text);
            note->setMinimumWidth(1);
            windows.main().statusBar()->addWidget(note, 1);
        });
        backup.start();
        windows.login().show();
        return app.exec();
    } catch (const ApplicationEnded&) {
        return 1;
    }
}
