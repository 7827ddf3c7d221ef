#pragma once

#include "data/TDM1.h"
#include "support/TestDatabase.h"
#include "support/TestPorts.h"
#include "users/AccountRules.h"
#include "users/PasswordDigest.h"

#include <memory>
#include <stdexcept>

// A database with three accounts and some login records, loaded into a data
// module with the account rules installed and "Administrator" signed in.
//   Administrator  empty password, every right
//   Ana            password "tajna", rights VoziloNovo and PretKorisnik
//   administrator  password "x", no rights (an ordinary account)
struct AccountFixture {
    TestDatabase db;
    TestPorts ports;
    std::unique_ptr<TDM1> dm;

    AccountFixture()
    {
        QString all;
        for (int i = 0; i < 19; ++i)
            all += QStringLiteral(",1");
        db.exec(
            QStringLiteral(
                "INSERT INTO Administracija (KorisnikX, Lozinka, VozniAdmin, VoziloNovo, VoziloBrisi, VoziloOsnovno,"
                " VoziloDetaljno, VoziloPrint, VoziloWord, PretINA, PretKorisnik, PretSifra, PretOsiguranje, PretETC,"
                " PretRegistracija, PretSasija, PretUgovor, UpozOsiguranje, UpozAparat, UpozRegistracija, UpozServis)"
                " VALUES ('Administrator', '%1'%2);")
                .arg(EmptyPasswordDigest, all));
        db.exec(
            QStringLiteral(
                "INSERT INTO Administracija (KorisnikX, Lozinka, VoziloNovo, PretKorisnik) VALUES ('Ana', '%1', 1, 1);")
                .arg(Sha256Hex(QStringLiteral("tajna"))));
        db.exec(QStringLiteral("INSERT INTO Administracija (KorisnikX, Lozinka) VALUES ('administrator', '%1');")
                    .arg(Sha256Hex(QStringLiteral("x"))));
        db.exec(QStringLiteral("INSERT INTO AdminLog (KorisnikX, Datum, IP, Racunalo) VALUES"
                               " ('Administrator', '2024-01-02 08:00:00.000', '10.0.0.1', 'PC1'),"
                               " ('Administrator', '2024-03-04 09:00:00.000', '10.0.0.1', 'PC1'),"
                               " ('Ana', '2024-02-01 07:30:00.000', '10.0.0.2', 'PC2'),"
                               " ('Ana', '2024-05-06 10:15:00.000', '10.0.0.2', 'PC2');"));
        dm = std::make_unique<TDM1>(ports.ports());
        AccountRules::install(*dm);
        dm->openAllTables();
        dm->SignedInUser = QStringLiteral("Administrator");
    }

    // Selection by exact name (locate ignores case, and two accounts differ only in case here).
    void selectExact(const QString& name)
    {
        Dataset& t = dm->TAdmin;
        t.first();
        for (int i = 0; i < t.recordCount(); ++i, t.next())
            if (t.text(QStringLiteral("KorisnikX")) == name)
                return;
        throw std::runtime_error("no such account");
    }
    QString stored(const QString& name, const QString& field) const
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM Administracija WHERE KorisnikX = '%2'").arg(field, name));
    }
};
