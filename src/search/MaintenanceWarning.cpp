/*
 * Lists the vehicles due for maintenance. The threshold text is parsed into a 32-bit integer; then
 * each vehicle's last end reading and its service interval give the distance left to the next
 * multiple of the interval. Vehicles with at most the threshold left are written to the warning
 * document. A text that is not a number shows an error before any document is made.
 */
#include "search/MaintenanceWarning.h"

#include "data/ControlsBatch.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "ports/Desktop.h"
#include "ports/Messages.h"
#include "search/WarningDocument.h"

#include <limits>
#include <stdexcept>

std::optional<qint32> parseThreshold(const QString& text)
{
    const QString trimmed = text.trimmed();
    int i = 0;
    bool negative = false;
    // One leading sign is accepted; a sign alone or an empty text yields no value.
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
        negative = trimmed[i] == QLatin1Char('-');
        ++i;
    }
    if (i == trimmed.size())
        return std::nullopt;
    // Accumulate as a negative number: its range reaches the lowest 32-bit value.
    qint64 value = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // For "-2147483648" the value reaches the lowest qint32 and passes; without the minus
        // sign, negating it exceeds the highest qint32 and the text is refused.
        value = value * 10 - (c - u'0');
        if (value < std::numeric_limits<qint32>::min())
            return std::nullopt;
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return static_cast<qint32>(value);
}

qint64 remainingDistance(qint32 mileage, qint32 interval)
{
    if (interval == 0)
        throw std::runtime_error("Division by zero");
    const qint64 r = mileage;
    const qint64 i = interval;
    // For a mileage of 23500 and an interval of 10000 the remainder is 3500, so 6500 is left; at
    // an exact multiple the full interval is left, not zero.
    return i - r % i;
}

bool runMaintenanceWarning(TDM1& dm, const QString& thresholdText)
{
    const Ports& ports = dm.ports();
    const std::optional<qint32> threshold = parseThreshold(thresholdText);
    if (!threshold) {
        ports.messages->error(QStringLiteral("Please enter a number!"), QStringLiteral("Greška"));
        return false;
    }

    WarningDocument document;
    if (!document.create(ports))
        return false;
    document.writeHeader(WarningDocument::maintenanceHeader(*threshold));

    Dataset& vehicles = dm.TVozilo_Osnovno;
    Dataset& mileages = dm.TKilometri;
    const FieldKey& endReading = Fields::Kilometri::Zavrsno_Stanje;
    const FieldKey& intervalField = Fields::Vozilo_Osnovno::Servisni_Interval;
    {
        ControlsBatch batch(dm);
        for (vehicles.first(); !vehicles.eof(); vehicles.next()) {
            // The mileage records follow the vehicle in order of start reading.
            mileages.last();
            // A vehicle without mileage records counts as reading 0, which leaves the whole
            // interval.
            const qint32 mileage = mileages.isEmpty() ? 0 : mileages.integer(endReading);
            const qint32 interval = vehicles.integer(intervalField);
            // Throws for a vehicle without an interval; the document removes itself.
            const qint64 remaining = remainingDistance(mileage, interval);
            if (remaining > *threshold)
                continue;
            document.writeVehicle(vehicles,
                                  {QString::number(mileage), QString::number(interval), QString::number(remaining)});
        }
    }

    if (!document.finish(ports))
        return false;
    ports.desktop->openDocument(WarningDocument::fileName());
    return true;
}
