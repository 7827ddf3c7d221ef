/*
 * Handles the vehicle table for the basic vehicle info window. Saving checks the plates and writes
 * an edited vehicle to the database. Discarding drops any unposted or held change. Loading a
 * picture checks a file before storing its raw bytes in one of three picture fields, which puts
 * the vehicle into editing without posting it, so a later save posts it.
 */
#include "vehicle/BasicInfoActions.h"

#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "ports/Messages.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <stdexcept>

namespace BasicInfoActions {

bool saveVehicle(TDM1& dm)
{
    Dataset& vehicles = dm.TVozilo_Osnovno;
    if (vehicles.text(Fields::Vozilo_Osnovno::Registracija).isEmpty()) {
        dm.ports().messages->error(QStringLiteral("\"License plates\" must not be empty!"),
                                   QStringLiteral("Basic vehicle info"));
        return false;
    }
    // The database file is named relative to the directory the program started in.
    if (!dm.StartDirectory.isEmpty())
        QDir::setCurrent(dm.StartDirectory);
    // Nothing edited means nothing is written, and the window may still close.
    if (vehicles.isEditing()) {
        vehicles.post();
        // Every failure has been shown to the user by the routine itself.
        ApplyTableChanges(vehicles, Fields::Vozilo_Osnovno::ID, dm.Konekcija, dm.ports());
    }
    return true;
}

void discardVehicle(TDM1& dm)
{
    Dataset& vehicles = dm.TVozilo_Osnovno;
    if (!vehicles.isActive())
        return;
    if (vehicles.isEditing())
        vehicles.cancel();
    if (vehicles.hasHeldEdits())
        vehicles.cancelAllHeldEdits();
}

bool loadPicture(TDM1& dm, int slot, const QString& fileName)
{
    // A slot out of range is not a message for the user: it throws invalid_argument, not the
    // runtime_error whose text is shown.
    if (slot < 1 || slot > 3)
        throw std::invalid_argument("picture slot must be 1, 2 or 3");
    if (fileName.isEmpty())
        return false;

    const QString shown = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(shown, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Cannot read file \"%1\". %2").arg(shown, file.errorString()).toStdString());
    // The bytes are stored as they are; decoding them here only makes sure they are a picture.
    if (QImage::fromData(bytes).isNull())
        throw std::runtime_error(QStringLiteral("The file \"%1\" is not a picture.").arg(shown).toStdString());

    Dataset& vehicles = dm.TVozilo_Osnovno;
    // Every file check comes before this, so a failing file leaves the record's state untouched.
    if (!vehicles.isEditing())
        vehicles.edit();
    // Slot 2, for example, writes the field Slika2.
    vehicles.setBytes(QStringLiteral("Slika%1").arg(slot), bytes);
    dm.ports().messages->information(QStringLiteral("Picture saved!"), QStringLiteral("Picture %1").arg(slot));
    return true;
}

} // namespace BasicInfoActions
