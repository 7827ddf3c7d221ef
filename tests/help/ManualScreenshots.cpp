// Takes the manual's screenshots from the real windows, drawn offscreen over
// a demo database, and writes them as PNG files into the given folder.
//
//   motrino-manual-shots OUTPUT_DIR DATABASE_FILE
//
// The database is copied into a temporary folder first, so the given file is
// never changed. The dossier's first page is rendered with pdftoppm.

#include "app/AppWindows.h"
#include "app/MotrinoApplication.h"
#include "app/TFGlavni.h"
#include "costs/CostsCommands.h"
#include "costs/FleetCostsWindow.h"
#include "costs/VehicleCostsWindow.h"
#include "data/TDM1.h"
#include "help/HelpCommands.h"
#include "report/DossierExport.h"
#include "search/SearchCommands.h"
#include "support/TestPorts.h"
#include "users/AccountRules.h"
#include "users/TFAdmin.h"
#include "users/TFLogIn.h"
#include "users/UserCommands.h"
#include "vehicle/TFDetaljno.h"
#include "vehicle/TFInfo.h"
#include "vehicle/VehicleCommands.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

// Absolute folder for the pictures, set in main before any picture is saved.
QString outputDir;

void save(const QPixmap& picture, const QString& name)
{
    const QString path = QDir(outputDir).filePath(name + QStringLiteral(".png"));
    // A failed write throws, which ends main with the path in the error; each written path is
    // printed to stdout.
    if (!picture.save(path))
        throw std::runtime_error(("cannot write " + path).toStdString());
    QTextStream(stdout) << path << "\n";
}

void shoot(QWidget& window, const QString& name)
{
    window.show();
    // Processing events once after show lets the window lay out and paint before it is grabbed.
    QCoreApplication::processEvents();
    save(window.grab(), name);
}

// Runs a command that opens a modal window, photographs that window and closes it.
void shootModal(const QString& name, const std::function<void()>& command)
{
    bool taken = false;
    // The timer fires inside the modal event loop that command() starts, so by then the modal
    // window is the active one.
    QTimer::singleShot(50, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        save(window->grab(), name);
        taken = true;
        // Rejecting or closing the window ends that loop, which lets command() return.
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    command();
    // If no modal window was open when the timer fired, nothing was saved and the run fails.
    if (!taken)
        throw std::runtime_error(("no window opened for " + name).toStdString());
}

// Photographs the login window while the failed attempt's banner shows.
class PhotographingPause : public Pause {
public:
    QWidget* window = nullptr;
    // Takes the picture instead of waiting, so the duration is ignored and the run is not delayed.
    void wait(int) override
    {
        if (window)
            save(window->grab(), QStringLiteral("login-failed"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, so Qt draws the windows offscreen without any
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MotrinoApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: motrino-manual-shots OUTPUT_DIR DATABASE_FILE\n";
        return 2;
    }
    outputDir = QDir(args.at(1)).absolutePath();
    QDir().mkpath(outputDir);
    QTemporaryDir work;
    // The temporary folder and the copy inside it are deleted when main returns, so the given file
    // is never touched.
    if (!QFile::copy(args.at(2), work.filePath(QStringLiteral("garvik.dbfx")))) {
        QTextStream(stderr) << "cannot copy " << args.at(2) << "\n";
        return 1;
    }
    // Makes the copy's folder current before the data module is built, since the file database is
    // opened from the current folder.
    QDir::setCurrent(work.path());

    TestPorts ports;
    PhotographingPause pause;
    // The same recorders as ports, with only the pause swapped for the photographing one.
    Ports shotPorts = ports.ports();
    shotPorts.pause = &pause;
    try {
        // Built inside try, so a failing load is reported together with the recorded messages.
        TDM1 dm(shotPorts);
        AccountRules::install(dm);
        AppWindows windows(dm);
        TFLogIn& login = windows.login();
        TFGlavni& main = windows.main();
        // Set before the failed attempt below, whose pause takes the login-failed picture.
        pause.window = &login;

        shoot(login, QStringLiteral("login"));
        login.ui.User->setText(QStringLiteral("Ana"));
        login.ui.Pass->setText(QStringLiteral("wrong"));
        // This attempt fails and pauses while its banner shows.
        login.ui.BOK->click();
        login.ui.User->setText(QStringLiteral("Administrator"));
        login.ui.BOK->click();
        // Success is judged by SignedInUser, which stays empty if Administrator was refused.
        if (dm.SignedInUser.isEmpty())
            throw std::runtime_error("the demo database did not let Administrator sign in");
        shoot(main, QStringLiteral("fleet"));

        // Ticks the brand and sector filters with partial text for the filtered shot; the clicks
        // and clears after it undo them for later shots.
        main.ui.CMarka->click();
        main.ui.EMarka->setText(QStringLiteral("o"));
        main.ui.CSektor->click();
        main.ui.ESektor->setText(QStringLiteral("man"));
        shoot(main, QStringLiteral("fleet-filtered"));
        main.ui.CMarka->click();
        main.ui.CSektor->click();
        main.ui.ESektor->clear();
        main.ui.EMarka->clear();

        VehicleCommands vehicles(dm, &main);
        // Shows the vehicle dialogs without blocking, so shoot can grab them and reject can close
        // them.
        vehicles.showModal = [](QDialog& dialog) { dialog.show(); };
        vehicles.Grid1DblClick();
        shoot(vehicles.FInfo(), QStringLiteral("basic-info"));
        vehicles.FInfo().reject();
        vehicles.DetaljnoClick();
        shoot(vehicles.FDetaljno(), QStringLiteral("detail-info"));
        vehicles.FDetaljno().reject();

        SearchCommands search(dm, &main);
        search.setIntervalDates(QDate::currentDate());
        shootModal(QStringLiteral("search"), [&] { search.MPretRegistracijaClick(); });
        shootModal(QStringLiteral("expiry"), [&] { search.MUpozOsiguranjeClick(); });
        shootModal(QStringLiteral("maintenance"), [&] { search.MUpozServisClick(); });

        const QString pdf = work.filePath(QStringLiteral("dossier.pdf"));
        QString error;
        if (!DossierExport::writeDossier(dm, pdf, &error))
            throw std::runtime_error(("dossier: " + error).toStdString());
        const QString pagePrefix = work.filePath(QStringLiteral("page"));
        // Renders only page 1 at 60 dpi; -singlefile names the result pagePrefix.png, without a
        // page number.
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                               QStringLiteral("-singlefile"), pdf, pagePrefix})
            != 0)
            throw std::runtime_error("pdftoppm failed");
        save(QPixmap(pagePrefix + QStringLiteral(".png")), QStringLiteral("dossier"));

        // The costs of the last twelve months: the demo fleet's records end today.
        CostsCommands& costs = windows.costsCommands();
        // Going back one year and forward one day keeps the interval from covering the same
        // calendar day twice.
        costs.fleetWindow().ui.From->setDate(QDate::currentDate().addYears(-1).addDays(1));
        costs.fleetWindow().ui.To->setDate(QDate::currentDate());
        costs.fleetWindow().ui.FromTo->setChecked(true);
        shootModal(QStringLiteral("fleet-costs"), [&] { costs.MFleetCostsClick(); });
        // The fleet window is kept between commands, so choosing its second page before reopening
        // gives the sector shot.
        costs.fleetWindow().ui.Pages->setCurrentIndex(1);
        shootModal(QStringLiteral("fleet-costs-sectors"), [&] { costs.MFleetCostsClick(); });
        shootModal(QStringLiteral("vehicle-costs"), [&] { costs.MVehicleCostsClick(); });
        costs.vehicleWindow().ui.Pages->setCurrentIndex(1);
        shootModal(QStringLiteral("vehicle-costs-months"), [&] { costs.MVehicleCostsClick(); });

        UserCommands& users = windows.userCommands();
        shootModal(QStringLiteral("password"), [&] { users.MVozniAdminClick(); });
        TFAdmin& admin = users.adminWindow();
        // The administration window is not modal, so it is shot directly and then hidden.
        shoot(admin, QStringLiteral("administration"));
        admin.hide();
        shootModal(QStringLiteral("password-change"), [&] { users.Promjenalozinke1Click(); });
        shootModal(QStringLiteral("about"), [&] { windows.helpCommands().Oprogramu2Click(); });
    } catch (const std::exception& error) {
        QTextStream(stderr) << "motrino-manual-shots: " << error.what() << "\n";
        for (const QString& text : ports.messages.texts())
            QTextStream(stderr) << "  message: " << text << "\n";
        return 1;
    }
    // Messages are printed after a successful run too, so any unexpected ones show in the output.
    for (const QString& text : ports.messages.texts())
        QTextStream(stderr) << "  message: " << text << "\n";
    return 0;
}
