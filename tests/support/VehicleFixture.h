/*
 * Inline helpers, each inserting one row through TestDatabase::exec by filling values into the
 * statement text. Dates are passed as day strings and stored with " 00:00:00.000" appended, the
 * form the tests read back. SQL that the engine refuses fails the running test through exec.
 */
#pragma once

#include "support/TestDatabase.h"

#include <QString>

// Rows written straight into a test database, in its storage format.
namespace VehicleFixture {

// A vehicle with the given brand, series and plates; returns its ID.
inline int addVehicle(const TestDatabase& db, const QString& brand, const QString& series, const QString& plates,
                      const QString& model = QString())
{
    db.exec(QStringLiteral("INSERT INTO Vozilo_Osnovno (Marka_Vozila, Tip_Vozila, Registracija, Model_Vozila) "
                           "VALUES ('%1', '%2', '%3', '%4')")
                .arg(brand, series, plates, model));
    // The new row's ID is read back as the table's highest ID; toInt gives 0 if no value comes
    // back.
    return db.scalar(QStringLiteral("SELECT max(ID) FROM Vozilo_Osnovno")).toInt();
}

// A maintenance row; amount in ten-thousandths.
inline void addMaintenance(const TestDatabase& db, int vehicle, const QString& date, const QString& order,
                           const QString& invoice, qint64 amountUnits)
{
    // A null order or invoice becomes SQL NULL and any other value is quoted: order "N-7" with a
    // null invoice writes 'N-7', NULL. The amount goes in unquoted, so 12.5 is passed as 125000.
    db.exec(QStringLiteral("INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Broj_Narudzbe, Broj_Racuna, Iznos) "
                           "VALUES (%1, '%2 00:00:00.000', %3, %4, %5)")
                .arg(vehicle)
                .arg(date, order.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + order + QLatin1Char('\''),
                     invoice.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + invoice + QLatin1Char('\''))
                .arg(amountUnits));
}

inline void addRepair(const TestDatabase& db, int vehicle, const QString& date, const QString& order,
                      const QString& invoice, qint64 amountUnits)
{
    // Same shape as addMaintenance, but the Popravci table names its columns Br_Narudbe and
    // Br_Racuna.
    db.exec(QStringLiteral("INSERT INTO Popravci (IDVozilo, Datum_Servisa, Br_Narudbe, Br_Racuna, Iznos) "
                           "VALUES (%1, '%2 00:00:00.000', %3, %4, %5)")
                .arg(vehicle)
                .arg(date, order.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + order + QLatin1Char('\''),
                     invoice.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + invoice + QLatin1Char('\''))
                .arg(amountUnits));
}

inline void addTyre(const TestDatabase& db, int vehicle, const QString& date, const QString& maker, int fittedKm)
{
    // Every tyre is written with Tip_Gume 'Summer'.
    db.exec(QStringLiteral("INSERT INTO Gume (IDVozilo, Montaza_Datum, Proizvodac, Montaza_KM, Tip_Gume) "
                           "VALUES (%1, '%2 00:00:00.000', '%3', %4, 'Summer')")
                .arg(vehicle)
                .arg(date, maker)
                .arg(fittedKm));
}

} // namespace VehicleFixture
