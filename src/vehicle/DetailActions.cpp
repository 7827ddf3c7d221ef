#include "vehicle/DetailActions.h"

#include "data/ControlsBatch.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "ports/Messages.h"

#include <QLocale>

namespace DetailActions {

bool searchNumber(TDM1& dm, Dataset& detail, const QString& field, const QString& text, const QString& title)
{
    const QLocale locale;
    const QString wanted = locale.toUpper(text);
    Dataset& vehicles = dm.TVozilo_Osnovno;
    const int f = detail.fieldIndex(field);
    {
        const ControlsBatch quiet(dm);
        // Each move of the vehicle makes the detail table show that vehicle's rows
        // only (a range of its sorted rows), so the walk never scans other vehicles' rows.
        for (vehicles.first(); vehicles.recordCount() > 0 && !vehicles.eof(); vehicles.next()) {
            for (detail.first(); detail.recordCount() > 0 && !detail.eof(); detail.next()) {
                if (locale.toUpper(detail.value(f).toString()) == wanted)
                    return true;
            }
        }
    }
    dm.ports().messages->error(QStringLiteral("No result!"), title);
    return false;
}

Money totalExpense(TDM1& dm, Dataset& detail, const QString& field, const QString& title)
{
    Money sum;
    {
        const ControlsBatch quiet({&detail});
        detail.first();
        const int count = detail.recordCount();
        for (int i = 0; i < count; ++i) {
            sum += detail.money(field);
            detail.next();
        }
    }
    dm.ports().messages->information(sum.toTotalString(), title);
    return sum;
}

} // namespace DetailActions
