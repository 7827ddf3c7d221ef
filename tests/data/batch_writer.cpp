// A workstation that writes batches until it is killed: each batch adds
// BatchSize vehicles noted "batch N" (with a picture, so that a batch takes
// a while to write) and sets the first vehicle's counter to N, all in one
// write of the program's own routines. Prints "ready" once loaded.
// Usage: batch_writer DIR

#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "support/TestPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    constexpr int BatchSize = 25;
    QDir::setCurrent(app.arguments().at(1));
    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.SignedInUser = QStringLiteral("batch");
    dm.open(dm.TVozilo_Osnovno);
    Dataset& vehicles = dm.TVozilo_Osnovno;
    if (!vehicles.locate(QStringLiteral("ID"), 1))
        return 3;
    int batch = vehicles.integer(QStringLiteral("Servisni_Interval"));
    QTextStream(stdout) << "ready" << Qt::endl;
    QByteArray picture(24 * 1024, '\0');
    for (;;) {
        ++batch;
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
        vehicles.locate(QStringLiteral("ID"), 1);
        vehicles.edit();
        vehicles.setInteger(QStringLiteral("Servisni_Interval"), batch);
        vehicles.post();
        for (int i = 0; i < BatchSize; ++i) {
            vehicles.append();
            vehicles.setText(QStringLiteral("Registracija"), QStringLiteral("B%1-%2").arg(batch).arg(i));
            vehicles.setText(QStringLiteral("Napomena"), QStringLiteral("batch %1").arg(batch));
            vehicles.setBytes(QStringLiteral("Slika1"), picture);
            vehicles.post();
        }
        if (dm.apply(vehicles) != ApplyOk) {
            QTextStream(stderr) << ports.messages.texts().join(u'\n') << Qt::endl;
            return 4;
        }
    }
}
