/*
 * Builds the data module's ten table objects from their schema definitions, passing the module as
 * owner, and wires them together. The seven detail tables follow the vehicle table through
 * IDVozilo = ID, and the login log follows the accounts through KorisnikX. Before each post a
 * table is stamped with SignedInUser and the current time, and some get derived totals. After a
 * detail table posts or deletes, and after a vehicle is deleted, the change is written at once
 * through ApplyTableChanges over Konekcija. Tables are looked up by their database name, so
 * openAllTables loads them in the order that Schema::loadOrder gives.
 */
#include "data/TDM1.h"

#include "data/DateTimes.h"
#include "data/Fields.h"
#include "data/Schema.h"
#include "data/TableRoutines.h"

#include <cmath>
#include <stdexcept>

namespace {
Dataset& makeTable(const char* name, QObject* owner)
{
    return *new Dataset(Schema::table(QString::fromLatin1(name)), owner);
}

// 32-bit difference that wraps as the integer type does, without undefined behaviour.
qint32 wrappedDifference(qint32 a, qint32 b)
{
    // Subtracting as unsigned wraps modulo 2^32, so the result is always defined. For example,
    // 2147483647 - (-1) gives 2^31, which reads back as -2147483648, and 30 - 45 gives -15.
    return static_cast<qint32>(static_cast<quint32>(a) - static_cast<quint32>(b));
}
} // namespace

TDM1::TDM1(const Ports& ports, QObject* parent)
    : QObject(parent)
    , TVozilo_Osnovno(makeTable("Vozilo_Osnovno", this))
    , TGume(makeTable("Gume", this))
    , TOdrz(makeTable("Odrzavanje", this))
    , TPopravci(makeTable("Popravci", this))
    , TLeasing(makeTable("Leasing", this))
    , TOsigPreg(makeTable("OsigPreg", this))
    , TOstali(makeTable("OstaliTroskovi", this))
    , TKilometri(makeTable("Kilometri", this))
    , TAdmin(makeTable("Administracija", this))
    , TAdminLog(makeTable("AdminLog", this))
    , m_ports(ports)
{
    setObjectName(QStringLiteral("DM1"));
    // Each log row is tied to the account whose KorisnikX equals its own.
    TAdminLog.setMaster(&TAdmin, Fields::Shared::KorisnikX, Fields::Shared::KorisnikX);

    TVozilo_Osnovno.beforePost = [this](Dataset& t) { TVozilo_OsnovnoBeforePost(t); };
    TVozilo_Osnovno.afterDelete = [this](Dataset& t) { TVozilo_OsnovnoAfterDelete(t); };

    for (Dataset* detail : detailTables()) {
        detail->setMaster(&TVozilo_Osnovno, Fields::Shared::IDVozilo, Fields::Shared::ID);
        // The same handler runs after a post and after a delete, so a removed detail row is
        // written at once just as a saved one is, always keyed by ID.
        detail->afterPost = [this](Dataset& t) { detailAfterPost(t); };
        detail->afterDelete = [this](Dataset& t) { detailAfterPost(t); };
    }
    TGume.beforePost = [this](Dataset& t) { TGumeBeforePost(t); };
    TOsigPreg.beforePost = [this](Dataset& t) { TOsigPregBeforePost(t); };
    TKilometri.beforePost = [this](Dataset& t) { TKilometriBeforePost(t); };
    for (Dataset* t : {&TOdrz, &TPopravci, &TLeasing, &TOstali})
        t->beforePost = [this](Dataset& table) { stamp(table); };
}

TDM1::~TDM1() = default;

Dataset& TDM1::table(const QString& tableName)
{
    // Linear search by database table name. An unknown name throws std::invalid_argument rather
    // than returning a default table.
    for (Dataset* t : {&TVozilo_Osnovno, &TGume, &TOdrz, &TPopravci, &TLeasing, &TOsigPreg, &TOstali, &TKilometri,
                       &TAdmin, &TAdminLog})
        if (t->table().name == tableName)
            return *t;
    throw std::invalid_argument(("No table " + tableName).toStdString());
}

QList<Dataset*> TDM1::detailTables()
{
    return {&TGume, &TOdrz, &TPopravci, &TLeasing, &TOsigPreg, &TOstali, &TKilometri};
}

void TDM1::openAllTables()
{
    for (const QString& name : Schema::loadOrder())
        open(table(name));
}

void TDM1::open(Dataset& t) { OpenTable(t, Konekcija, m_ports); }

// Uses each table's own key field from its definition, whereas the after-post and after-delete
// handlers always pass ID.
int TDM1::apply(Dataset& t) { return ApplyTableChanges(t, t.table().keyField, Konekcija, m_ports); }

void TDM1::stamp(Dataset& t)
{
    t.setText(Fields::Shared::Korisnik, SignedInUser);
    t.setDateTime(Fields::Shared::Vrijeme, DateTimes::now());
}

void TDM1::TVozilo_OsnovnoBeforePost(Dataset& t) { stamp(t); }

void TDM1::TGumeBeforePost(Dataset& t)
{
    stamp(t);
    // The distance covered by the tyre, for example 45000 at removal minus 30000 at mounting gives
    // 15000.
    t.setInteger(Fields::Gume::Ukupno,
                 wrappedDifference(t.integer(Fields::Gume::Demontaza_KM), t.integer(Fields::Gume::Montaza_KM)));
}

void TDM1::TOsigPregBeforePost(Dataset& t)
{
    stamp(t);
    // The total is the sum of the inspection and insurance amounts as money values.
    t.setMoney(Fields::OsigPreg::Ukupno, t.money(Fields::OsigPreg::Teh_preg) + t.money(Fields::OsigPreg::Osiguranje));
}

void TDM1::TKilometriBeforePost(Dataset& t)
{
    stamp(t);
    const qint32 total =
        wrappedDifference(t.integer(Fields::Kilometri::Zavrsno_Stanje), t.integer(Fields::Kilometri::Pocetno_Stanje));
    // The total is set before the zero check, so it is already in the record when that check
    // throws.
    t.setInteger(Fields::Kilometri::Ukupno, total);
    const long double litres = t.real(Fields::Kilometri::Lit);
    if (total == 0) {
        // The record stays in editing with its stamps and total set; nothing is written.
        throw std::runtime_error(litres != 0 ? "Floating point division by zero" : "Invalid floating point operation");
    }
    // Extended precision, then two decimals with an exact half going to the even neighbour.
    const long double perHundred = litres / static_cast<long double>(total) * 100.0L;
    // Adding zero turns a negative zero (no fuel over a negative distance) into a plain zero.
    const long double rounded = std::nearbyintl(perHundred * 100.0L) * 0.01L + 0.0L;
    // For example, 10 litres over 300 km gives 3.3333…; times 100 is 333.33, which rounds to 333,
    // and times 0.01 gives 3.33.
    t.setReal(Fields::Kilometri::Prosjek, static_cast<double>(rounded));
}

// The write's result code is not used here, because ApplyTableChanges reports its own failures.
void TDM1::detailAfterPost(Dataset& t) { ApplyTableChanges(t, Fields::Shared::ID, Konekcija, m_ports); }

void TDM1::TVozilo_OsnovnoAfterDelete(Dataset& t) { ApplyTableChanges(t, Fields::Shared::ID, Konekcija, m_ports); }
