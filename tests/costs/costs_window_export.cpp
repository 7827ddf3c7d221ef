// Writes the fleet costs window's CSV export (all dates) of a database, in the
// locale the environment names, as a user would with "Export CSV...".

#include "costs/FleetCostsWindow.h"
#include "data/TDM1.h"
#include "support/TestPorts.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: costs_window_export DATABASE OUTPUT\n";
        return 2;
    }
    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.Konekcija.setFileName(QDir::current().absoluteFilePath(args.at(1)));
    dm.openAllTables();
    FleetCostsWindow window(dm);
    window.ui.AllDates->setChecked(true);
    window.refresh();
    const QString output = QDir::current().absoluteFilePath(args.at(2));
    window.chooseFile = [&](QWidget*, const QString&) { return output; };
    window.ExportClick();
    for (const QString& text : ports.messages.texts())
        QTextStream(stderr) << text << "\n";
    return ports.messages.shown.isEmpty() ? 0 : 1;
}
