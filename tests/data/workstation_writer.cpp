// A second workstation in its own process: signs in as the given user,
// changes one field of one vehicle and writes it. Exit code = the write's result.
// Usage: workstation_writer DIR|URL USER VEHICLE_ID FIELD VALUE
// (the folder of the database file, or the server database's URL)

#include "data/DatabaseFile.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "support/TestPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 100;
    TestPorts ports;
    TDM1 dm(ports.ports());
    if (DatabaseFile::isServer(args[1]))
        dm.Konekcija.setLocation(args[1]);
    else
        QDir::setCurrent(args[1]);
    dm.SignedInUser = args[2];
    dm.openAllTables();
    if (!dm.TVozilo_Osnovno.locate("ID", args[3].toInt()))
        return 101;
    dm.TVozilo_Osnovno.edit();
    dm.TVozilo_Osnovno.setValue(args[4], args[5]);
    dm.TVozilo_Osnovno.post();
    const int result = dm.apply(dm.TVozilo_Osnovno);
    for (const QString& text : ports.messages.texts())
        QTextStream(stderr) << text << "\n";
    return -result;
}
