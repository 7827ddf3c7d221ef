/*
 * Writes the expiry warning document by walking every vehicle of the list, working out one tested
 * date per vehicle according to the kind, and writing each vehicle whose date falls between the
 * two bounds. The document is created and headed before the walk and finished after it, and only a
 * finished document is opened on the desktop. The Maintenance kind is refused with an exception.
 */
#include "search/ExpiryWarning.h"

#include "data/ControlsBatch.h"
#include "data/DateTimes.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "ports/Desktop.h"
#include "search/WarningDocument.h"

#include <stdexcept>

QString expiryWindowCaption(WarningKind kind)
{
    switch (kind) {
    case WarningKind::Insurance:
        return QStringLiteral("Insurance policy expiration");
    case WarningKind::FireExtinguisher:
        return QStringLiteral("&Fire extinguisher expiration");
    case WarningKind::MotTest:
        return QStringLiteral("MOT test expiration");
    case WarningKind::Maintenance:
        break;
    }
    // Maintenance, and any value outside the enum, falls out of the switch and reaches this throw.
    throw std::invalid_argument("Not an expiry kind");
}

bool runExpiryWarning(TDM1& dm, WarningKind kind, const QDate& first, const QDate& last)
{
    if (kind == WarningKind::Maintenance)
        throw std::invalid_argument("Not an expiry kind");

    const Ports& ports = dm.ports();
    WarningDocument document;
    if (!document.create(ports))
        return false;
    document.writeHeader(WarningDocument::intervalHeader(kind, first, last));

    const DateTime from = DateTime::fromDate(first);
    const DateTime to = DateTime::fromDate(last);
    Dataset& vehicles = dm.TVozilo_Osnovno;
    Dataset& motRecords = dm.TOsigPreg;
    // Every kind but Insurance reads Vart_Aparat_Datum; MotTest ignores this field and uses its
    // own records instead.
    const FieldKey& dateField = kind == WarningKind::Insurance ? Fields::Vozilo_Osnovno::Osiguranje_Datum
                                                               : Fields::Vozilo_Osnovno::Vart_Aparat_Datum;
    const FieldKey& motDateField = Fields::OsigPreg::Datum;
    {
        ControlsBatch batch(dm);
        for (vehicles.first(); !vehicles.eof(); vehicles.next()) {
            DateTime tested;
            DateTime motDate;
            if (kind == WarningKind::MotTest) {
                // The MOT records follow the vehicle in order of date: the last is the latest.
                motRecords.last();
                // Without a record, motDate is DateTimes::zeroDate(), and the tested date becomes
                // 365 days after it.
                motDate = motRecords.isEmpty() ? DateTimes::zeroDate() : motRecords.dateTime(motDateField);
                tested = motDate.addDays(365);
            } else {
                tested = vehicles.dateTime(dateField);
            }
            // Both bounds are inclusive, so a date equal to from or to is kept.
            if (tested < from || to < tested)
                continue;
            QStringList details;
            if (kind == WarningKind::MotTest)
                details << WarningDocument::dateText(motDate);
            details << WarningDocument::dateText(tested);
            document.writeVehicle(vehicles, details);
        }
    }

    if (!document.finish(ports))
        return false;
    ports.desktop->openDocument(WarningDocument::fileName());
    return true;
}
