/*
 * Fills a newly created fleet database with accounts and, when asked, a generated fleet.
 * createFile creates the target, either a server database or a file built under a temporary path,
 * opens a Connection, and calls addAccounts and then addFleet on its session. addFleet draws every
 * random value from a QRandomGenerator seeded with options.seed, so the same seed and today give
 * the same rows. It inserts the vehicles first, with IDs 1 to options.vehicles, and then each
 * detail table with rows that refer to those IDs. Mileage in every table comes from one odometer
 * function, so the readings in different tables agree.
 */
#include "tools/DemoFleet.h"

#include "data/Connection.h"
#include "data/DatabaseFile.h"
#include "data/DateTime.h"
#include "data/Fields.h"
#include "data/Schema.h"
#include "users/PasswordDigest.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// One catalogue entry; a vehicle takes one of its three trims in models, picked by how many times
// the vehicle loop has wrapped round the catalogue.
struct Model {
    const char* brand;
    const char* series;
    const char* models[3];
    const char* engine;
    const char* tyres;
};

// Vehicles cycle through these entries by v % 12, and their trim by (v / 12) % 3, so the first 36
// vehicles each get a different entry and trim pair.
const Model Models[] = {
    {"Škoda", "Octavia", {"1.6 TDI Ambition", "2.0 TDI Style", "1.5 TSI Combi"}, "Diesel", "205/55 R16"},
    {"Škoda", "Fabia", {"1.0 TSI Active", "1.2 HTP Classic", "1.4 TDI"}, "Petrol", "185/60 R15"},
    {"Volkswagen", "Golf", {"1.6 TDI Comfortline", "1.5 eTSI Life", "2.0 TDI Highline"}, "Diesel", "205/55 R16"},
    {"Volkswagen", "Transporter", {"T6 2.0 TDI", "T6.1 Kombi", "T5 1.9 TDI"}, "Diesel", "215/65 R16"},
    {"Opel", "Astra", {"1.4 Enjoy", "1.6 CDTI Cosmo", "1.2 Turbo Edition"}, "Petrol", "205/60 R16"},
    {"Ford", "Focus", {"1.0 EcoBoost Trend", "1.5 TDCi Titanium", "2.0 TDCi"}, "Petrol", "205/55 R16"},
    {"Ford", "Transit", {"2.2 TDCi 350", "2.0 EcoBlue L2H2", "Custom 280"}, "Diesel", "215/65 R16C"},
    {"Renault", "Clio", {"1.5 dCi Expression", "0.9 TCe Limited", "1.2 16V Authentique"}, "Diesel", "185/65 R15"},
    {"Peugeot", "308", {"1.6 HDi Active", "1.2 PureTech Allure", "1.5 BlueHDi GT"}, "Diesel", "205/55 R16"},
    {"Toyota", "Corolla", {"1.8 Hybrid Comfort", "1.6 Valvematic", "2.0 Hybrid Style"}, "Hybrid", "205/55 R16"},
    {"Citroën", "Berlingo", {"1.6 HDi Multispace", "1.5 BlueHDi Feel", "1.2 PureTech"}, "Diesel", "205/60 R16"},
    {"Dacia", "Duster", {"1.5 dCi 4x4", "1.6 SCe Laureate", "1.0 TCe Comfort"}, "Diesel", "215/65 R16"},
};

// Sectors is handed out in turn by v % 6; most of the other lists are drawn from at random through
// pick.
const char* Sectors[] = {"Sales", "Logistics", "Management", "Field service", "Finance", "IT support"};
const char* FirstNames[] = {"Ivan",  "Ana",   "Marko", "Petra",    "Tomislav", "Maja",
                            "Josip", "Ivana", "Luka",  "Katarina", "Nikola",   "Martina"};
const char* LastNames[] = {"Horvat", "Kovačević", "Babić",   "Marić", "Jurić",
                           "Novak",  "Knežević",  "Vuković", "Perić", "Šarić"};
const char* Insurers[] = {"Croatia osiguranje", "Allianz", "Generali", "Uniqa", "Wiener osiguranje"};
const char* Services[] = {"AutoCentar Zagreb", "Servis Horvat d.o.o.", "Porsche Inter Auto", "Auto Kovač",
                          "Euroservis"};
// Indexed by the same random index as Services, so each street goes with the service in the same
// position; the two lists must stay the same length.
const char* Streets[] = {"Ilica 120, Zagreb", "Slavonska avenija 6, Zagreb", "Vukovarska 33, Split",
                         "Osječka 14, Rijeka", "Zagrebačka 2, Osijek"};
const char* Plates[] = {"ZG", "ST", "RI", "OS", "ZD", "VŽ"};
const char* TyreMakers[] = {"Michelin", "Continental", "Goodyear", "Sava", "Pirelli", "Bridgestone"};
const char* Repairs[] = {"Replaced front brake pads", "Windscreen chip repaired",  "Clutch replaced",
                         "Headlight bulb replaced",   "Air conditioning refilled", "Exhaust mounting welded",
                         "Battery replaced",          "Wiper blades replaced"};
const char* Expenses[] = {"Car wash",          "Motorway vignette", "Parking permit",
                          "Interior cleaning", "Toll tag top-up",   "Winter chains"};

// Draws a uniform index in [0, N). Each call advances the generator, so adding or reordering a
// call changes every value drawn after it.
template <typename T, size_t N>
const T& pick(QRandomGenerator& rng, const T (&items)[N])
{
    return items[rng.bounded(int(N))];
}

// One default-constructed QVariant per field; any field the caller does not set stays that way.
QVector<QVariant> emptyRow(const TableDef& table) { return QVector<QVariant>(table.fields.size()); }

// Places value at the field's position in the table's field order, so rows can be filled in any
// order.
void set(QVector<QVariant>& row, const TableDef& table, const FieldKey& field, const QVariant& value)
{
    row[table.fieldIndex(field)] = value;
}

// Converts a day and a time of day to the variant form of DateTime; without hour and minute it
// gives midnight.
QVariant at(const QDate& day, int hour = 0, int minute = 0)
{
    return DateTime::fromDate(day, QTime(hour, minute)).toVariant();
}

} // namespace

// Draws a 160 by 120 RGB picture: grey road, a body in the given colour, one window and two
// wheels. The result is saved as BMP through a QBuffer into the returned bytes.
QByteArray DemoFleet::drawPicture(const QColor& body, int variant)
{
    QImage image(160, 120, QImage::Format_RGB888);
    image.fill(QColor(225, 235, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 90, 160, 30, QColor(120, 120, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    // When variant % 3 == 2 the picture is one tall box; every other variant gets a low body with
    // a cabin on top.
    if (variant % 3 == 2) { // a van
        p.drawRoundedRect(20, 35, 120, 55, 6, 6);
    } else {
        p.drawRoundedRect(15, 60, 130, 30, 8, 8);
        p.drawRoundedRect(40, 40, 75, 30, 10, 10);
    }
    p.setBrush(QColor(180, 210, 235));
    // The window sits near the front of the tall box and inside the cabin otherwise.
    p.drawRect(variant % 3 == 2 ? 100 : 50, variant % 3 == 2 ? 42 : 46, 30, 16);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPoint(45, 92), 12, 12);
    p.drawEllipse(QPoint(115, 92), 12, 12);
    // Ends painting before the image is saved, so every drawn shape is in the bytes.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Every Boolean field of Administracija is treated as a right. An account gets true in each right
// named in its list, or in all of them when the list holds "*". All accounts go in with one
// insertRows call.
void DemoFleet::addAccounts(DatabaseSession& session, bool withDemoUsers)
{
    const TableDef& admin = Schema::table(QStringLiteral("Administracija"));
    std::vector<QVector<QVariant>> rows;
    namespace A = Fields::Administracija;
    auto account = [&admin](const QString& name, const QString& password, const QStringList& rights) {
        QVector<QVariant> row = emptyRow(admin);
        row[admin.fieldIndex(A::KorisnikX)] = name;
        row[admin.fieldIndex(A::Lozinka)] = Sha256Hex(password);
        // Walks the schema's fields instead of a fixed list, so a Boolean field added to the table
        // is covered without changing this code.
        for (const FieldDef& f : admin.fields)
            if (f.type == FieldType::Boolean)
                row[admin.fieldIndex(f.name)] = rights.contains(f.name) || rights.contains(QStringLiteral("*"));
        return row;
    };
    // The first account holds "*" and so gets every right.
    rows.push_back(account(QStringLiteral("Administrator"), QString(), {QStringLiteral("*")}));
    // The two demo accounts get only the listed rights; every other Boolean field is false.
    if (withDemoUsers) {
        rows.push_back(account(QStringLiteral("Ana"), QStringLiteral("ana2026"),
                               {A::VoziloNovo, A::VoziloOsnovno, A::VoziloDetaljno, A::VoziloPrint, A::PretKorisnik,
                                A::PretRegistracija, A::PretSasija, A::UpozOsiguranje, A::UpozAparat,
                                A::UpozRegistracija, A::UpozServis}));
        rows.push_back(account(QStringLiteral("Marko"), QStringLiteral("marko2026"),
                               {A::PretKorisnik, A::PretRegistracija, A::UpozOsiguranje, A::UpozServis}));
    }
    session.insertRows(admin, rows);
}

void DemoFleet::addFleet(DatabaseSession& session, const Options& options)
{
    // A fixed seed makes the whole fleet repeatable; the date fields still move with
    // options.today.
    QRandomGenerator rng(options.seed);
    const QDate today = options.today;
    // One shared stamp, 16:45 on the day before today, goes into Vrijeme on every vehicle and
    // detail row.
    const QVariant stampTime = at(today.addDays(-1), 16, 45);

    const TableDef& vozilo = Schema::table(QStringLiteral("Vozilo_Osnovno"));
    std::vector<QVector<QVariant>> vehicles;
    namespace V = Fields::Vozilo_Osnovno;
    vehicles.reserve(size_t(options.vehicles));
    // colours and colourNames are parallel lists of five, indexed by the same drawn number;
    // rng.bounded(5) must match their length.
    const QColor colours[] = {QColor(190, 30, 40), QColor(30, 70, 160), QColor(240, 240, 240), QColor(40, 40, 40),
                              QColor(110, 130, 90)};
    const char* colourNames[] = {"Red", "Blue", "White", "Black", "Olive green"};

    // Each pass builds one vehicle; the random draws happen in a fixed order inside the pass.
    for (int v = 0; v < options.vehicles; ++v) {
        const Model& m = Models[v % int(std::size(Models))];
        QVector<QVariant> row = emptyRow(vozilo);
        // The drawn colour sets both the name stored in Boja_Vozila and the colour of the drawn
        // pictures.
        const int colour = rng.bounded(5);
        // The year is 2012 plus 0 to 13; it is also used in the chassis number and the contract
        // number.
        const int year = 2012 + rng.bounded(14);
        set(row, vozilo, V::Vrsta_Vozila,
            m.engine == QLatin1String("Diesel") && QString::fromUtf8(m.series) == QLatin1String("Transit")
                ? "Van"
                : "Passenger car");
        set(row, vozilo, V::Marka_Vozila, QString::fromUtf8(m.brand));
        set(row, vozilo, V::Tip_Vozila, QString::fromUtf8(m.series));
        set(row, vozilo, V::Registracija,
            QStringLiteral("%1 %2-%3")
                    .arg(QString::fromUtf8(pick(rng, Plates)))
                    .arg(1000 + v * 37 % 8999)
                    .arg(QChar(u'A' + v % 26))
                + QChar(u'A' + (v / 26) % 26));
        set(row, vozilo, V::Model_Vozila, QString::fromUtf8(m.models[v / int(std::size(Models)) % 3]));
        set(row, vozilo, V::Boja_Vozila, QString::fromLatin1(colourNames[colour]));
        set(row, vozilo, V::Broj_Sasije,
            QStringLiteral("TMB%1%2").arg(year).arg(100000000 + v * 7919, 10, 10, QChar(u'0')));
        set(row, vozilo, V::Proizvodac, QString::fromUtf8(m.brand) + QStringLiteral(" Group"));
        set(row, vozilo, V::Godina_Proizvodnje, year);
        set(row, vozilo, V::Vrsta_Motora, QString::fromLatin1(m.engine));
        set(row, vozilo, V::Snaga, 55 + rng.bounded(100));
        set(row, vozilo, V::Radni_Obujam, 999 + rng.bounded(1200));
        set(row, vozilo, V::Velicina_Guma, QString::fromLatin1(m.tyres));
        set(row, vozilo, V::Broj_Prometne_Dozvole, QStringLiteral("PD-%1").arg(400000 + v * 13));
        set(row, vozilo, V::Broj_Knjizice_vozila, QStringLiteral("KV-%1").arg(700000 + v * 17));
        set(row, vozilo, V::Broj_INA_Kartice, QStringLiteral("7080 %1 %2").arg(1000 + v).arg(5000 + v * 3));
        set(row, vozilo, V::Korisnik_Vozila,
            QString::fromUtf8(pick(rng, FirstNames)) + u' ' + QString::fromUtf8(pick(rng, LastNames)));
        set(row, vozilo, V::Mob_Telefon_Korisnika, QStringLiteral("+385 91 %1").arg(2000000 + v * 4241));
        set(row, vozilo, V::Sektor, QString::fromLatin1(Sectors[v % int(std::size(Sectors))]));
        set(row, vozilo, V::Evid_Sifra, QStringLiteral("EV-%1").arg(v + 1, 4, 10, QChar(u'0')));
        // The service is drawn once, so its name, address and phone numbers all come from the same
        // position. The phone numbers grow with the index.
        const int service = rng.bounded(int(std::size(Services)));
        set(row, vozilo, V::Naziv_Servisa, QString::fromUtf8(Services[service]));
        set(row, vozilo, V::Adresa, QString::fromUtf8(Streets[service]));
        set(row, vozilo, V::Telefon_Servisa, QStringLiteral("+385 1 %1").arg(3000000 + service * 1111));
        set(row, vozilo, V::Mob_Tel_Servisa, QStringLiteral("+385 98 %1").arg(4000000 + service * 777));
        set(row, vozilo, V::Fax_Servisa, QStringLiteral("+385 1 %1").arg(3000001 + service * 1111));
        // Three service intervals by v % 3; shift repeats this formula and must be kept the same.
        const int interval = (v % 3 == 0) ? 15000 : (v % 3 == 1 ? 20000 : 30000);
        set(row, vozilo, V::Servisni_Interval, interval);
        set(row, vozilo, V::Osiguranje_Tko, QString::fromUtf8(pick(rng, Insurers)));
        // Every fifth policy expires within the coming month, every seventh has already expired.
        const int insuranceOffset = v % 5 == 0 ? 3 + v % 25 : (v % 7 == 0 ? -(5 + v % 20) : 40 + rng.bounded(300));
        set(row, vozilo, V::Osiguranje_Datum, at(today.addDays(insuranceOffset)));
        set(row, vozilo, V::Osiguranje_Polica, QStringLiteral("POL-%1").arg(2026000 + v * 11));
        // Each pair holds references to the FieldKey objects themselves. That lets the loop pick
        // out the rotating light by address.
        const std::pair<const FieldKey&, const FieldKey&> items[] = {{V::Prva_Pomoc_DANE, V::Prva_Pomoc_Datum},
                                                                     {V::Trokut_DANE, V::Trokut_Datum},
                                                                     {V::Rez_Sijalice_DANE, V::Rez_Sijalice_Datum},
                                                                     {V::Uze_DANE, V::Uze_Datum},
                                                                     {V::Vart_Aparat_DANE, V::Vart_Aparat_Datum},
                                                                     {V::Rotir_Svijetlo_DANE, V::Rotir_Svijetlo_Datum},
                                                                     {V::Naljepnica_DANE, V::Naljepnica_Datum},
                                                                     {V::Audio_DANE, V::Audio_Datum},
                                                                     {V::Prsluk_DANE, V::Prsluk_Datum}};
        // Every flag is "yes" except the rotating light of vehicles with v % 11 == 3. Each date is
        // 60 to 759 days ahead.
        for (const auto& [flag, date] : items) {
            set(row, vozilo, flag,
                v % 11 == 3 && &flag == &V::Rotir_Svijetlo_DANE ? QStringLiteral("no") : QStringLiteral("yes"));
            set(row, vozilo, date, at(today.addDays(60 + rng.bounded(700))));
        }
        // Overwrites the extinguisher date set in the loop above; the loop's draw still happens,
        // so later random values keep their order. For v % 4 == 1 the date is 2 to 28 days ahead
        // (v = 5 gives 7). Otherwise, for v % 9 == 0 it is 3 to 32 days past (v = 18 gives -21).
        // Otherwise it is 45 to 544 days ahead.
        const int extinguisherOffset = v % 4 == 1 ? 2 + v % 27 : (v % 9 == 0 ? -(3 + v % 30) : 45 + rng.bounded(500));
        set(row, vozilo, V::Vart_Aparat_Datum, at(today.addDays(extinguisherOffset)));
        set(row, vozilo, V::ETC_TAG, QStringLiteral("ENC-%1").arg(880000 + v));
        set(row, vozilo, V::Ugovor, QStringLiteral("LC-%1/%2").arg(100 + v).arg(year));
        set(row, vozilo, V::Napomena, v % 4 == 0 ? QStringLiteral("Spare key kept at the reception desk.") : QString());
        set(row, vozilo, V::Korisnik, QStringLiteral("Administrator"));
        set(row, vozilo, V::Vrijeme, stampTime);
        // Every third vehicle gets a picture, and those with v % 6 == 0 also get a second one. The
        // second uses the next colour and variant v + 1.
        if (options.pictures && v % 3 == 0) {
            set(row, vozilo, V::Slika1, drawPicture(colours[colour], v));
            if (v % 2 == 0)
                set(row, vozilo, V::Slika2, drawPicture(colours[(colour + 1) % 5], v + 1));
        }
        set(row, vozilo, V::ID, v + 1);
        // IDs run from 1, and the detail rows refer to them through IDVozilo = v + 1.
        vehicles.push_back(std::move(row));
    }
    // The vehicles go in first, in one call, before any detail table that refers to their IDs.
    session.insertRows(vozilo, vehicles);

    // n is the most rows a vehicle gets in each detail table; reserve and the odometer history
    // both depend on it.
    const int n = options.rowsPerTable;
    // How many rows vehicle v has in a table: a few of each, varying between vehicles.
    auto rowCount = [&](const char* tableName, int v) {
        // With variableRows and n > 2 the count is 2 to n, and it varies with the vehicle and the
        // length of the table name. For n = 6 and "Gume" (length 4): v = 0 gives 2 + 4 % 5 = 6,
        // and v = 1 gives 2 + 11 % 5 = 3. Otherwise every vehicle gets exactly n rows.
        return options.variableRows && n > 2 ? 2 + (v * 7 + int(qstrlen(tableName))) % (n - 1) : n;
    };
    // Builds and inserts one whole detail table. fill sets the table's own fields, then the shared
    // user, stamp and vehicle ID are set. The reserve uses vehicles × n as an upper bound, since
    // no count exceeds n.
    auto detailRows = [&](const char* tableName, auto&& fill) {
        const TableDef& table = Schema::table(QString::fromLatin1(tableName));
        std::vector<QVector<QVariant>> rows;
        rows.reserve(size_t(options.vehicles) * size_t(n));
        for (int v = 0; v < options.vehicles; ++v) {
            const int count = rowCount(tableName, v);
            for (int i = 0; i < count; ++i) {
                QVector<QVariant> row = emptyRow(table);
                // fill receives count so it can date rows backwards from today: i = 0 is the
                // oldest row and i = count - 1 the newest.
                fill(row, table, v, i, count);
                set(row, table, Fields::Shared::Korisnik, QStringLiteral("Administrator"));
                set(row, table, Fields::Shared::Vrijeme, stampTime);
                set(row, table, Fields::Shared::IDVozilo, v + 1);
                rows.push_back(std::move(row));
            }
        }
        session.insertRows(table, rows);
    };

    // The odometer of vehicle v a number of months ago: every table reads it at
    // the date of its own row, so tyres, services and monthly readings agree.
    const int history = 12 * (n + 1);
    // Mileage grows linearly, by 1200 + (v % 5) × 150 km a month. history is 12(n + 1), which is
    // past the oldest reading any table asks for (12n months ago), so readings stay at or above
    // 8000 + 1500v. Example: v = 2, n = 6 gives 8000 + 3000 + 84 × 1500 = 137000 today.
    auto plainOdometer = [&](int v, int monthsAgo) {
        return 8000 + v * 1500 + (history - monthsAgo) * (1200 + v % 5 * 150);
    };
    // A few vehicles stand between 300 and 900 short of their next service today.
    auto shift = [&](int v) {
        // Only vehicles with v % 6 == 2 are shifted; these all have v % 3 == 2, so their interval
        // is 30000.
        if (v % 6 != 2)
            return 0;
        const int interval = (v % 3 == 0) ? 15000 : (v % 3 == 1 ? 20000 : 30000);
        const int remaining = 300 + v % 7 * 100;
        const int now = plainOdometer(v, 0);
        // Rounds up to the next multiple of the interval that is at least `remaining` ahead. For v
        // = 2, n = 6: remaining = 500, now = 137000, (137500 + 29999) / 30000 = 5, and the shift
        // is 150000 - 500 - 137000 = 12500. That leaves today's reading at 149500, 500 short of
        // 150000.
        const int multiple = (now + remaining + interval - 1) / interval;
        return multiple * interval - remaining - now;
    };
    // The shift is constant per vehicle, so the differences between readings in every table are
    // unchanged.
    auto odometer = [&](int v, int monthsAgo) { return plainOdometer(v, monthsAgo) + shift(v); };

    // One set of tyres every six months, oldest first: even rows summer (or "S-W" when i % 3 ==
    // 2), odd rows winter. Each set is fitted at the mileage of its own date.
    detailRows("Gume", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int count) {
        const bool winter = i % 2 == 1;
        const QDate fitted = today.addMonths(-6 * (count - i)).addDays(v % 20);
        set(row, t, Fields::Gume::Proizvodac, QString::fromLatin1(TyreMakers[(v + i) % int(std::size(TyreMakers))]));
        set(row, t, Fields::Gume::Montaza_Datum, at(fitted));
        const int fittedAgo = 6 * (count - i);
        set(row, t, Fields::Gume::Montaza_KM, odometer(v, fittedAgo));
        // Every set but the newest gets a removal six months later, and its total is the km in
        // between. The newest gets no removal, and Ukupno holds its fitting reading negated.
        if (i + 1 < count) {
            set(row, t, Fields::Gume::Demontaza_Datum, at(fitted.addMonths(6)));
            set(row, t, Fields::Gume::Demontaza_KM, odometer(v, fittedAgo - 6));
            set(row, t, Fields::Gume::Ukupno, odometer(v, fittedAgo - 6) - odometer(v, fittedAgo));
        } else {
            set(row, t, Fields::Gume::Ukupno, -odometer(v, fittedAgo));
        }
        set(row, t, Fields::Gume::IND_Oznaka, winter ? QStringLiteral("T") : QStringLiteral("H"));
        set(row, t, Fields::Gume::IND_Brzina, winter ? 190 : 210);
        set(row, t, Fields::Gume::Tip_Gume,
            winter ? QStringLiteral("Winter") : (i % 3 == 2 ? QStringLiteral("S-W") : QStringLiteral("Summer")));
    });
    // One service a year, read at the odometer 12(count - i) months ago. The invoice year counts
    // back from today's year in step with the date.
    detailRows("Odrzavanje", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int count) {
        set(row, t, Fields::Odrzavanje::Servis_Na, odometer(v, 12 * (count - i)));
        set(row, t, Fields::Odrzavanje::Datum_Servisa, at(today.addYears(-(count - i)).addDays(v % 30)));
        set(row, t, Fields::Odrzavanje::Broj_Narudzbe, QStringLiteral("NAR-%1-%2").arg(v + 1).arg(i + 1));
        set(row, t, Fields::Odrzavanje::Broj_Racuna,
            QStringLiteral("R-%1/%2").arg(1000 + v * 10 + i).arg(today.year() - (count - i)));
        set(row, t, Fields::Odrzavanje::Iznos, qlonglong(1500000 + ((v * 131 + i * 977) % 40000) * 100 + (i % 2) * 50));
        set(row, t, Fields::Odrzavanje::Likvidacijski, 5000 + v * 10 + i);
    });
    // One repair every four months; descriptions rotate through Repairs by v + i.
    detailRows("Popravci", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int count) {
        set(row, t, Fields::Popravci::Opis_Kvara, QString::fromLatin1(Repairs[(v + i) % int(std::size(Repairs))]));
        set(row, t, Fields::Popravci::Datum_Servisa, at(today.addMonths(-4 * (count - i)).addDays(v % 25)));
        set(row, t, Fields::Popravci::Br_Narudbe, QStringLiteral("POP-%1-%2").arg(v + 1).arg(i + 1));
        set(row, t, Fields::Popravci::Br_Racuna, QStringLiteral("RP-%1").arg(20000 + v * 10 + i));
        set(row, t, Fields::Popravci::Iznos, qlonglong(250000 + ((v * 53 + i * 311) % 90000) * 100));
        set(row, t, Fields::Popravci::Likv_Br, 7000 + v * 10 + i);
    });
    // Instalments numbered 1 to count, with the same price on every instalment of a vehicle.
    detailRows("Leasing", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int) {
        set(row, t, Fields::Leasing::Br_Rate, i + 1);
        set(row, t, Fields::Leasing::Br_Racuna, QStringLiteral("LS-%1-%2").arg(v + 1).arg(i + 1, 2, 10, QChar(u'0')));
        set(row, t, Fields::Leasing::Likv_Broj, QStringLiteral("L%1").arg(9000 + v * 10 + i));
        set(row, t, Fields::Leasing::Cijena, qlonglong(3200000 + (v % 10) * 150000));
    });
    // One test a year, at 09:30. Ukupno is the sum of the two amounts set just before it.
    detailRows("OsigPreg", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int count) {
        // The latest test of some vehicles falls due within the coming month.
        QDate day = today.addYears(-(count - i)).addDays(20 + v % 60);
        // For v % 4 == 2 the newest test is moved to 342 to 358 days ago. A year after it then
        // falls about 7 to 23 days ahead of today.
        if (i == count - 1 && v % 4 == 2)
            day = today.addDays(-365 + 5 + v % 20);
        set(row, t, Fields::OsigPreg::Datum, at(day, 9, 30));
        const qlonglong fee = 450000 + (v % 4) * 50000;
        const qlonglong insurance = 32000000 + (v % 9) * 1250000;
        set(row, t, Fields::OsigPreg::Teh_preg, fee);
        set(row, t, Fields::OsigPreg::Osiguranje, insurance);
        set(row, t, Fields::OsigPreg::Ukupno, fee + insurance);
    });
    // One expense every two months; descriptions rotate through Expenses by 3v + i.
    detailRows("OstaliTroskovi", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int count) {
        set(row, t, Fields::OstaliTroskovi::Opis_Troska,
            QString::fromLatin1(Expenses[(v * 3 + i) % int(std::size(Expenses))]));
        set(row, t, Fields::OstaliTroskovi::Datum, at(today.addMonths(-(count - i) * 2).addDays(v % 28)));
        set(row, t, Fields::OstaliTroskovi::Cijena, qlonglong(100000 + ((v * 17 + i * 29) % 3000) * 100));
    });
    // One row a month, oldest first; the newest ends at today's reading. Example v = 1: 1350 km in
    // a month, litres = 1350 × 6 / 100 = 81. Prosjek = 81 / 1350 × 10000 rounded, then / 100,
    // which gives 6.00. Trosak = 81 × 1.52 = 123.12.
    detailRows("Kilometri", [&](QVector<QVariant>& row, const TableDef& t, int v, int i, int count) {
        const QDate month = today.addMonths(-(count - i));
        const int start = odometer(v, count - i);
        const int end = odometer(v, count - i - 1);
        // Fuel use is 5 to 8 litres per 100 km, depending on v % 4.
        const double litres = double((end - start) * (5 + v % 4)) / 100.0;
        set(row, t, Fields::Kilometri::MjsGod, month.toString(QStringLiteral("MM/yy")));
        set(row, t, Fields::Kilometri::Pocetno_Stanje, start);
        set(row, t, Fields::Kilometri::Zavrsno_Stanje, end);
        set(row, t, Fields::Kilometri::Ukupno, end - start);
        set(row, t, Fields::Kilometri::Lit, litres);
        set(row, t, Fields::Kilometri::Prosjek,
            end != start ? std::nearbyint(litres / (end - start) * 10000.0) / 100.0 : 0.0);
        set(row, t, Fields::Kilometri::Trosak, std::nearbyint(litres * 1.52 * 100.0) / 100.0);
    });
}

// Both branches fill the target with the same steps: the accounts, and the fleet only when
// vehicles > 0. That is how the init command gets a database with just its first account.
bool DemoFleet::createFile(const QString& location, const Options& options, QString* error)
{
    // A server target is created in place, so a failed fill must be undone by removing it.
    if (DatabaseFile::isServer(location)) {
        if (!DatabaseFile::create(location, error))
            return false;
        try {
            Connection connection(location);
            connection.open();
            addAccounts(connection.session(), options.demoUsers);
            if (options.vehicles > 0)
                addFleet(connection.session(), options);
            // Closed before reporting success, so the connection is finished before the caller
            // uses the target.
            connection.close();
        } catch (const std::exception& e) {
            if (error)
                *error = QString::fromUtf8(e.what());
            // Removes the database created above, so a failure leaves no target behind.
            DatabaseFile::remove(location);
            return false;
        }
        return true;
    }
    // Filled under a temporary name and put in place only when complete: an
    // interrupted run leaves no half-filled file behind.
    return DatabaseFile::build(
        location,
        [&](const QString& temporaryPath) {
            // Fills the temporary path handed in by build; only build puts the result at location.
            Connection connection(temporaryPath);
            connection.open();
            addAccounts(connection.session(), options.demoUsers);
            if (options.vehicles > 0)
                addFleet(connection.session(), options);
            connection.close();
        },
        error);
}
