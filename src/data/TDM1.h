#pragma once

#include "data/Connection.h"
#include "data/Dataset.h"

#include "ports/Ports.h"

#include <QObject>
#include <QString>
#include <memory>

// The data module: the connection `Konekcija`, the ten shared table objects,
// and the session values every window reads. Creating it opens nothing.
class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(const Ports& ports, QObject* parent = nullptr);
    ~TDM1() override;

    const Ports& ports() const { return m_ports; }

    Connection Konekcija;

    // The table objects, named as the windows know them.
    Dataset& TVozilo_Osnovno;
    Dataset& TGume;
    Dataset& TOdrz;
    Dataset& TPopravci;
    Dataset& TLeasing;
    Dataset& TOsigPreg;
    Dataset& TOstali;
    Dataset& TKilometri;
    Dataset& TAdmin;
    Dataset& TAdminLog;

    // The table object of a database table ("Gume" -> TGume).
    Dataset& table(const QString& tableName);
    // The seven detail tables in schema order: Gume, Odrzavanje, Popravci, Leasing, OsigPreg, OstaliTroskovi,
    // Kilometri.
    QList<Dataset*> detailTables();

    // The user name typed at the successful sign-in; empty before.
    QString SignedInUser;
    // The working directory when the login window first became active.
    QString StartDirectory;

    // Loads the ten tables in start-up order (Administracija, AdminLog,
    // Vozilo_Osnovno, then the seven detail tables).
    void openAllTables();
    // Writes a table's held edits with its key field ("KorisnikX" for the accounts).
    int apply(Dataset& table);
    void open(Dataset& table);

    // Record stamps and derived totals, run before every post.
    void TVozilo_OsnovnoBeforePost(Dataset& table);
    void TGumeBeforePost(Dataset& table);
    void TOsigPregBeforePost(Dataset& table);
    void TKilometriBeforePost(Dataset& table);
    // Odrzavanje, Popravci, Leasing and OstaliTroskovi only stamp.
    void stamp(Dataset& table);
    // After post and after delete of every detail table: write it at once.
    void detailAfterPost(Dataset& table);
    // After a vehicle was deleted: write the vehicle table at once.
    void TVozilo_OsnovnoAfterDelete(Dataset& table);

private:
    Ports m_ports;
    std::vector<std::unique_ptr<Dataset>> m_tables;
};
