#include "AccountRules.h"
#include "AppControl.h"
#include "AppWindows.h"
#include "DateTimes.h"
#include "MotrinoApplication.h"
#include "QtAppControl.h"
#include "QtDesktop.h"
#include "QtMessages.h"
#include "QtPause.h"
#include "TDM1.h"
#include "TFLogIn.h"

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
        windows.login().show();
        return app.exec();
    } catch (const ApplicationEnded&) {
        return 1;
    }
}
