#pragma once

#include "app/AppWindows.h"
#include "app/TFGlavni.h"
#include "users/AccountFixture.h"
#include "users/TFLogIn.h"

// The accounts of AccountFixture, a small fleet, and the windows of a run
// built over them (the main window has loaded every table).
//   Opel Astra 2019 Diesel 205/55 R16 "Sales"        Ford Focus 1995 Benzin 195/65 R15 "Sales North"
//   Ford Fiesta 2005 Benzin 175/65 R14 "Prodaja"     Škoda Octavia (no year) Diesel 205/55 R16 (no sector)
//   Volkswagen Golf 2010 Diesel 195/65 R15 "Uprava"
// and one more account, "Prazan", whose digest is empty.
struct FleetFixture : AccountFixture {
    std::unique_ptr<AppWindows> windows;

    explicit FleetFixture(bool withVehicles = true, Pause* pause = nullptr)
    {
        db.exec(QStringLiteral("INSERT INTO Administracija (KorisnikX, Lozinka) VALUES ('Prazan', '')"));
        if (withVehicles)
            db.exec(QStringLiteral(
                "INSERT INTO Vozilo_Osnovno (Marka_Vozila, Tip_Vozila, Model_Vozila, Godina_Proizvodnje, Registracija,"
                " Vrsta_Motora, Velicina_Guma, Sektor, Korisnik, Vrijeme) VALUES"
                " ('Opel', 'Astra', '1.7 CDTI', 2019, 'ZG-1001-AA', 'Diesel', '205/55 R16', 'Sales', 'Ana', '2024-04-01 10:20:30.000'),"
                " ('Ford', 'Focus', '1.6', 1995, 'ZG-1002-AB', 'Benzin', '195/65 R15', 'Sales North', NULL, NULL),"
                " ('Ford', 'Fiesta', '1.25', 2005, 'ST-200-C', 'Benzin', '175/65 R14', 'Prodaja', NULL, NULL),"
                " ('\u0160koda', 'Octavia', '2.0 TDI', NULL, 'RI-300-D', 'Diesel', '205/55 R16', NULL, NULL, NULL),"
                " ('Volkswagen', 'Golf', '1.9 TDI', 2010, 'OS-400-E', 'Diesel', '195/65 R15', 'Uprava', NULL, NULL);"));
        // The fixture's own load is replaced by the run's start-up.
        Ports p = ports.ports();
        if (pause)
            p.pause = pause;
        dm = std::make_unique<TDM1>(p);
        AccountRules::install(*dm);
        windows = std::make_unique<AppWindows>(*dm);
    }

    TFLogIn& login() { return windows->login(); }
    TFGlavni& main() { return windows->main(); }
};
