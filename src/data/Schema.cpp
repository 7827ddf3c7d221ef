/*
 * Builds the fleet database's table definitions once and serves them by name or in list order.
 * describe assembles ten tables: accounts with one boolean per right, the login log under
 * accounts, the vehicle table, and seven detail tables. The detail tables share their key, stamp
 * and link fields through detail and stampsAndKey. tables keeps the result in a function-local
 * static, so only the first call builds it and every later call returns the same list. table,
 * loadOrder and detailTables read that list or name its members.
 */
#include "data/Schema.h"

#include "data/Rights.h"

#include <stdexcept>

namespace {

// Width is used only for Text, where the column check limits the stored length to it; every other
// helper passes 0.
FieldDef text(const char* name, int width) { return {QString::fromLatin1(name), FieldType::Text, width}; }
FieldDef integer(const char* name) { return {QString::fromLatin1(name), FieldType::Integer, 0}; }
FieldDef real(const char* name) { return {QString::fromLatin1(name), FieldType::Float, 0}; }
FieldDef money(const char* name) { return {QString::fromLatin1(name), FieldType::Money, 0}; }
FieldDef date(const char* name) { return {QString::fromLatin1(name), FieldType::DateTime, 0}; }
FieldDef boolean(const char* name) { return {QString::fromLatin1(name), FieldType::Boolean, 0}; }
FieldDef blob(const char* name) { return {QString::fromLatin1(name), FieldType::Blob, 0}; }
FieldDef autoInc(const char* name) { return {QString::fromLatin1(name), FieldType::AutoInc, 0}; }

// The trailing fields of most detail tables: the key, the user and time stamp, and the link to a
// vehicle's ID.
QList<FieldDef> stampsAndKey() { return {autoInc("ID"), text("Korisnik", 50), date("Vrijeme"), integer("IDVozilo")}; }

// Each detail table is keyed by ID, sorted by vehicle then sortField, and linked by IDVozilo to
// Vozilo_Osnovno's ID. That master gives the column a cascading foreign key and an index when the
// file is created.
TableDef detail(const char* name, const char* object, QList<FieldDef> fields, const char* sortField)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.objectName = QString::fromLatin1(object);
    t.fields = std::move(fields);
    t.sortOrder = {QStringLiteral("IDVozilo"), QString::fromLatin1(sortField)};
    t.keyField = QStringLiteral("ID");
    t.masterTable = QStringLiteral("Vozilo_Osnovno");
    t.linkField = QStringLiteral("IDVozilo");
    t.masterField = QStringLiteral("ID");
    return t;
}

QList<TableDef> describe()
{
    QList<TableDef> all;

    TableDef vozilo;
    vozilo.name = QStringLiteral("Vozilo_Osnovno");
    vozilo.objectName = QStringLiteral("TVozilo_Osnovno");
    vozilo.fields = {
        text("Vrsta_Vozila", 50),
        text("Marka_Vozila", 50),
        text("Tip_Vozila", 50),
        text("Registracija", 50),
        text("Model_Vozila", 50),
        text("Boja_Vozila", 50),
        text("Broj_Sasije", 50),
        text("Proizvodac", 50),
        integer("Godina_Proizvodnje"),
        text("Vrsta_Motora", 50),
        integer("Snaga"),
        integer("Radni_Obujam"),
        text("Velicina_Guma", 50),
        text("Broj_Prometne_Dozvole", 50),
        text("Broj_Knjizice_vozila", 50),
        text("Broj_INA_Kartice", 100),
        text("Korisnik_Vozila", 50),
        text("Mob_Telefon_Korisnika", 50),
        text("Sektor", 50),
        text("Evid_Sifra", 50),
        text("Naziv_Servisa", 50),
        text("Adresa", 255),
        text("Telefon_Servisa", 50),
        text("Mob_Tel_Servisa", 50),
        text("Fax_Servisa", 50),
        integer("Servisni_Interval"),
        text("Osiguranje_Tko", 50),
        date("Osiguranje_Datum"),
        text("Osiguranje_Polica", 50),
    };
    // Each of the nine equipment items adds two fields, a 10-character item_DANE text and an
    // item_Datum date, so eighteen fields in all.
    for (const char* item : {"Prva_Pomoc", "Trokut", "Rez_Sijalice", "Uze", "Vart_Aparat", "Rotir_Svijetlo",
                             "Naljepnica", "Audio", "Prsluk"}) {
        vozilo.fields.append({QString::fromLatin1(item) + QStringLiteral("_DANE"), FieldType::Text, 10});
        vozilo.fields.append({QString::fromLatin1(item) + QStringLiteral("_Datum"), FieldType::DateTime, 0});
    }
    // The vehicle's stamp, three images and its AutoInc key come last. ID is the key even though
    // it is not the first column.
    vozilo.fields +=
        {text("ETC_TAG", 50), text("Ugovor", 100), text("Napomena", 255), text("Korisnik", 50), date("Vrijeme"),
         blob("Slika1"),      blob("Slika2"),      blob("Slika3"),        autoInc("ID")};
    vozilo.sortOrder = {QStringLiteral("Marka_Vozila"), QStringLiteral("Tip_Vozila"), QStringLiteral("Model_Vozila")};
    vozilo.keyField = QStringLiteral("ID");

    TableDef admin;
    admin.name = QStringLiteral("Administracija");
    admin.objectName = QStringLiteral("TAdmin");
    admin.fields = {text("KorisnikX", 50), text("Lozinka", 64)};
    // Rights are split by afterStamp: those without it go before the Korisnik and Vrijeme stamp,
    // the rest after it. The column order therefore follows the order of Rights::all.
    for (const Right& right : Rights::all)
        if (!right.afterStamp)
            admin.fields.append(boolean(right.field));
    admin.fields += {text("Korisnik", 50), date("Vrijeme")};
    for (const Right& right : Rights::all)
        if (right.afterStamp)
            admin.fields.append(boolean(right.field));
    // A Text key becomes NOT NULL PRIMARY KEY in the created column, so each account name appears
    // once.
    admin.keyField = QStringLiteral("KorisnikX");

    TableDef log;
    log.name = QStringLiteral("AdminLog");
    log.objectName = QStringLiteral("TAdminLog");
    log.fields = {autoInc("ID"), text("KorisnikX", 50), date("Datum"), text("IP", 20), text("Racunalo", 30)};
    log.sortOrder = {QStringLiteral("KorisnikX"), QStringLiteral("Datum")};
    log.keyField = QStringLiteral("ID");
    // The master is not Vozilo_Osnovno, so the link gets an index but no foreign key.
    log.masterTable = QStringLiteral("Administracija");
    log.linkField = QStringLiteral("KorisnikX");
    log.masterField = QStringLiteral("KorisnikX");

    // Masters come before their rows: accounts before the log, vehicles before the detail tables.
    // loadOrder returns this same order.
    all << admin << log << vozilo;
    all << detail("Gume", "TGume",
                  QList<FieldDef>{text("Proizvodac", 50), date("Montaza_Datum"), integer("Montaza_KM"),
                                  date("Demontaza_Datum"), integer("Demontaza_KM"), integer("Ukupno"),
                                  text("IND_Oznaka", 50), integer("IND_Brzina"), text("Tip_Gume", 20)}
                      + stampsAndKey(),
                  "Montaza_Datum");
    all << detail("Odrzavanje", "TOdrz",
                  QList<FieldDef>{integer("Servis_Na"), date("Datum_Servisa"), text("Broj_Narudzbe", 20),
                                  text("Broj_Racuna", 20), money("Iznos"), integer("Likvidacijski")}
                      + stampsAndKey(),
                  "Datum_Servisa");
    all << detail("Popravci", "TPopravci",
                  QList<FieldDef>{text("Opis_Kvara", 255), date("Datum_Servisa"), text("Br_Narudbe", 20),
                                  text("Br_Racuna", 20), money("Iznos"), integer("Likv_Br")}
                      + stampsAndKey(),
                  "Datum_Servisa");
    all << detail("Leasing", "TLeasing",
                  QList<FieldDef>{integer("Br_Rate"), text("Br_Racuna", 50), text("Likv_Broj", 50), money("Cijena")}
                      + stampsAndKey(),
                  "Br_Rate");
    all << detail("OsigPreg", "TOsigPreg",
                  QList<FieldDef>{date("Datum"), money("Teh_preg"), money("Osiguranje"), money("Ukupno")}
                      + stampsAndKey(),
                  "Datum");
    all << detail("OstaliTroskovi", "TOstali",
                  QList<FieldDef>{text("Opis_Troska", 255), date("Datum"), money("Cijena")} + stampsAndKey(), "Datum");
    // Kilometri lists its key, stamp and link fields itself because they sit among its own fields
    // instead of at the end.
    all << detail("Kilometri", "TKilometri",
                  QList<FieldDef>{text("MjsGod", 20), integer("Pocetno_Stanje"), integer("Zavrsno_Stanje"),
                                  integer("Ukupno"), autoInc("ID"), text("Korisnik", 50), date("Vrijeme"), real("Lit"),
                                  real("Prosjek"), real("Trosak"), integer("IDVozilo")},
                  "Pocetno_Stanje");
    return all;
}

} // namespace

namespace Schema {

const QList<TableDef>& tables()
{
    // Initialised once on first use, and C++ makes that initialisation safe when several threads
    // call at the same time.
    static const QList<TableDef> all = describe();
    return all;
}

const TableDef& table(const QString& name)
{
    for (const TableDef& t : tables())
        if (t.name == name)
            return t;
    // An unknown name throws instead of returning, so callers never get a dangling reference.
    throw std::invalid_argument(("No table " + name).toStdString());
}

QStringList loadOrder()
{
    QStringList names;
    for (const TableDef& t : tables())
        names << t.name;
    return names;
}

QStringList detailTables()
{
    // Kept by hand: any table added through detail in describe must be named here too, or it is
    // not treated as a detail table.
    return {QStringLiteral("Gume"),     QStringLiteral("Odrzavanje"), QStringLiteral("Popravci"),
            QStringLiteral("Leasing"),  QStringLiteral("OsigPreg"),   QStringLiteral("OstaliTroskovi"),
            QStringLiteral("Kilometri")};
}

} // namespace Schema
