#pragma once

#include "data/Money.h"
#include "support/DataModuleFixture.h"

// A small fleet whose costs are known to the ten-thousandth:
//   1 Audi A4 Avant (ZG-100-A, Sales): rows on both edges of 2024 and just
//     outside, a negative repair, two leasing instalments, mileage rows of
//     readable and unreadable months, a fuel cost that rounds on reading;
//   2 BMW 320d (a plate that looks like a formula, a sector with quotes and a
//     separator): one service, a fuel row without distance;
//   3 Citroen C5 (ZG-300-C, no sector): no rows at all;
//   4 Dacia Logan (ZG-400-D, Sales): a service whose date is empty.
class CostsFixture : protected DataModuleFixture {
protected:
    static Money money(const char* text) { return *Money::parse(QString::fromLatin1(text), QLocale::c()); }

    void buildCostsFleet()
    {
        m_db->exec(QStringLiteral(
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Model_Vozila, Registracija, Sektor) VALUES"
            " (1, 'Audi', 'A4', 'Avant', 'ZG-100-A', 'Sales'),"
            " (2, 'BMW', '320d', 'Touring', '=HYPERLINK(\"x\")', 'Service \"East\"; yard'),"
            " (3, 'Citroen', 'C5', '', 'ZG-300-C', NULL),"
            " (4, 'Dacia', 'Logan', 'MCV', 'ZG-400-D', 'Sales');"
            "INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Iznos) VALUES"
            " (1, '2023-12-31 23:59:59.999', 1000000),"
            " (1, '2024-01-01 00:00:00.000', 2005000),"
            " (1, '2024-12-31 23:59:59.999', 1),"
            " (1, '2025-01-01 00:00:00.000', 10000000),"
            " (2, '2024-05-05 10:00:00.000', 9999900),"
            " (4, NULL, 700000);"
            "INSERT INTO Popravci (IDVozilo, Datum_Servisa, Iznos) VALUES"
            " (1, '2024-06-15 08:00:00.000', -502500),"
            " (1, '2024-06-16 08:00:00.000', 3000000);"
            "INSERT INTO OsigPreg (IDVozilo, Datum, Teh_preg, Osiguranje, Ukupno) VALUES"
            " (1, '2024-03-01 09:30:00.000', 500000, 4000000, 4500000);"
            "INSERT INTO OstaliTroskovi (IDVozilo, Datum, Cijena) VALUES"
            " (1, '2024-02-29 12:00:00.000', 123456);"
            "INSERT INTO Kilometri (IDVozilo, MjsGod, Pocetno_Stanje, Zavrsno_Stanje, Ukupno, Lit, Trosak) VALUES"
            " (1, '01/24', 10000, 11000, 1000, 60.0, 90.125),"
            " (1, '12/24', 11000, 11500, 500, 30.0, 45.123456),"
            " (1, '13/24', 11500, 11600, 100, 5.0, 10.0),"
            " (1, NULL, 11600, 11600, 0, 3.0, 5.5),"
            " (1, '1/2025', 11600, 11800, 200, 12.0, 20.0),"
            " (2, '05/24', 5000, 5000, 0, 8.0, 10.0);"
            "INSERT INTO Leasing (IDVozilo, Br_Rate, Cijena) VALUES"
            " (1, 1, 15000000), (1, 2, 15000000);"));
    }
};
