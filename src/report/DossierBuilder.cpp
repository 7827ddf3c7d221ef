/*
 * Turns the current vehicle and its detail tables into a Dossier of display text. build reads the
 * vehicle table's fields into the title, the three picture byte arrays and five first-part
 * sections. It then walks listPlans, a fixed table of seven lists, building each one with
 * buildList from the table that dm.table returns for the plan's name. A plan fixes the table, its
 * columns with their heads and width weights, the field summed into a total line if there is one,
 * and the rule and page-break flags. Values become text through FieldText::displayText with the
 * given locale.
 */
#include "report/DossierBuilder.h"

#include "data/Dataset.h"
#include "data/FieldText.h"
#include "data/Fields.h"
#include "data/Money.h"
#include "data/TDM1.h"

namespace {

struct ColumnPlan {
    QStringList head;
    FieldKey field;
    double weight;
};

// The heading is read as UTF-8 and the table name as Latin-1 when they are used.
struct ListPlan {
    const char* heading;
    const char* table;
    QList<ColumnPlan> columns;
    const FieldKey* amountField; // summed into the total line; null for a list without one
    bool ruleAfterRows;
    bool beginsNewPage;
};

// A column head of one or two lines; with a null second line the head has a single line.
QStringList heads(const char* first, const char* second = nullptr)
{
    QStringList lines{QString::fromUtf8(first)};
    if (second)
        lines << QString::fromUtf8(second);
    return lines;
}

// Built anew on each call, in the order the lists appear in the document. Five plans have an
// amount field and so a total line. Only the first has a closing rule, and the first and "Other
// expenses" start a new page.
QList<ListPlan> listPlans()
{
    namespace F = Fields;
    return {
        {"Tire fitting",
         "Gume",
         {{heads("Tire type"), F::Gume::Tip_Gume, 1.3},
          {heads("Manufacturer"), F::Gume::Proizvodac, 1.5},
          {heads("Fitting", "(date)"), F::Gume::Montaza_Datum, 1.25},
          {heads("Fitting", "(km/miles)"), F::Gume::Montaza_KM, 1.05},
          {heads("Removed", "(date)"), F::Gume::Demontaza_Datum, 1.25},
          {heads("Removed", "(km/miles)"), F::Gume::Demontaza_KM, 1.05},
          {heads("Speed", "(mark)"), F::Gume::IND_Oznaka, 0.8},
          {heads("Speed", "(value)"), F::Gume::IND_Brzina, 0.8},
          {heads("Sum", "(km/mil)"), F::Gume::Ukupno, 1.0}},
         nullptr,
         true,
         true},
        {"General maintenance",
         "Odrzavanje",
         {{heads("Service", "(km/miles)"), F::Odrzavanje::Servis_Na, 1.0},
          {heads("Service", "(date)"), F::Odrzavanje::Datum_Servisa, 1.2},
          {heads("Order no."), F::Odrzavanje::Broj_Narudzbe, 1.3},
          {heads("Invoice no."), F::Odrzavanje::Broj_Racuna, 1.3},
          {heads("Cost ($, €...)"), F::Odrzavanje::Iznos, 1.2}},
         &F::Odrzavanje::Iznos,
         false,
         false},
        {"Additional repairs",
         "Popravci",
         {{heads("Description"), F::Popravci::Opis_Kvara, 3.2},
          {heads("Service", "(date)"), F::Popravci::Datum_Servisa, 1.2},
          {heads("Order no."), F::Popravci::Br_Narudbe, 1.2},
          {heads("Invoice no."), F::Popravci::Br_Racuna, 1.2},
          {heads("Cost ($, €...)"), F::Popravci::Iznos, 1.2}},
         &F::Popravci::Iznos,
         false,
         false},
        {"MOT test, registration fees & insurance",
         "OsigPreg",
         {{heads("Date"), F::OsigPreg::Datum, 1.0},
          {heads("MOT test fee"), F::OsigPreg::Teh_preg, 1.0},
          {heads("Insurance fee"), F::OsigPreg::Osiguranje, 1.0},
          {heads("Cost ($, €...)"), F::OsigPreg::Ukupno, 1.0}},
         &F::OsigPreg::Ukupno,
         false,
         false},
        {"Other expenses",
         "OstaliTroskovi",
         {{heads("Description"), F::OstaliTroskovi::Opis_Troska, 4.0},
          {heads("Date"), F::OstaliTroskovi::Datum, 1.2},
          {heads("Cost ($, €...)"), F::OstaliTroskovi::Cijena, 1.2}},
         &F::OstaliTroskovi::Cijena,
         false,
         true},
        {"Leasing",
         "Leasing",
         {{heads("Installment"), F::Leasing::Br_Rate, 1.0},
          {heads("Invoice no."), F::Leasing::Br_Racuna, 2.0},
          {heads("Cost ($, €...)"), F::Leasing::Cijena, 1.2}},
         &F::Leasing::Cijena,
         false,
         false},
        {"Mileage",
         "Kilometri",
         {{heads("MM/YY"), F::Kilometri::MjsGod, 1.0},
          {heads("Start mileage", "(km/mil)"), F::Kilometri::Pocetno_Stanje, 1.2},
          {heads("End mileage", "(km/mil)"), F::Kilometri::Zavrsno_Stanje, 1.2},
          {heads("Total", "(km/mil)"), F::Kilometri::Ukupno, 1.1},
          {heads("Fuel spent"), F::Kilometri::Lit, 1.0},
          {heads("Cost ($, €...)"), F::Kilometri::Trosak, 1.2}},
         nullptr,
         false,
         false},
    };
}

// Numeric types are right-aligned in the list; every other type, dates included, is left-aligned.
bool isNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Float || type == FieldType::Money
        || type == FieldType::AutoInc;
}

DossierList buildList(const Dataset& table, const ListPlan& plan, const QLocale& locale)
{
    DossierList list;
    list.heading = QString::fromUtf8(plan.heading);
    list.ruleAfterRows = plan.ruleAfterRows;
    list.beginsNewPage = plan.beginsNewPage;
    const TableDef& def = table.table();
    QList<int> fields;
    // The index from fieldIndex is used directly with def.fields.at and later with visibleValue,
    // so the code expects each planned field to exist in the table.
    for (const ColumnPlan& column : plan.columns) {
        const int index = table.fieldIndex(column.field);
        fields << index;
        list.columns << DossierColumn{column.head, column.weight,
                                      isNumber(def.fields.at(index).type) ? Qt::AlignRight : Qt::AlignLeft};
    }
    // The rows the table shows for the current vehicle, read in place so that
    // no current row moves and no window is told of a change.
    const int amount = plan.amountField ? table.fieldIndex(*plan.amountField) : -1;
    Money total;
    const int count = table.recordCount();
    // One row per record and one cell per planned column, so every row has exactly as many cells
    // as the list has columns.
    list.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList row;
        row.reserve(fields.size());
        for (int field : fields)
            row << FieldText::displayText(def.fields.at(field), table.visibleValue(r, field), locale);
        list.rows << row;
        // Amounts are summed as Money built from integer units, so no floating-point rounding
        // builds up. For example, rows of 1250 and 750 units give 2000 units before toTotalString
        // formats them for the locale.
        if (amount >= 0)
            total += Money::fromUnits(table.visibleValue(r, amount).toLongLong()); // empty counts as 0
    }
    // Only plans with an amount field get a total line. A table with no rows still gets one,
    // formatted from the default-constructed Money.
    if (amount >= 0)
        list.total = QStringLiteral("Total expense: ") + total.toTotalString(locale);
    return list;
}

} // namespace

// Plain concatenation with fixed separators. ("A", "B", "C", "D") gives "A B, C (D)", and an empty
// series gives "A , C (D)".
QString DossierBuilder::title(const QString& brand, const QString& series, const QString& model, const QString& plates)
{
    return brand + u' ' + series + QStringLiteral(", ") + model + QStringLiteral(" (") + plates + u')';
}

Dossier DossierBuilder::build(TDM1& dm, const QLocale& locale)
{
    const Dataset& vehicle = dm.TVozilo_Osnovno;
    const TableDef& def = vehicle.table();
    // show formats one vehicle field through its own field definition, the same way buildList
    // formats list cells.
    auto show = [&](const FieldKey& field) {
        return FieldText::displayText(def.fields.at(vehicle.fieldIndex(field)), vehicle.value(field), locale);
    };
    auto pair = [&](const char* label, const FieldKey& field) {
        return DossierPair{QString::fromUtf8(label), show(field)};
    };
    namespace V = Fields::Vozilo_Osnovno;

    Dossier d;
    // The title is built from text() of each field rather than show, so it bypasses displayText
    // formatting.
    d.title = title(vehicle.text(V::Marka_Vozila), vehicle.text(V::Tip_Vozila), vehicle.text(V::Model_Vozila),
                    vehicle.text(V::Registracija));
    d.pictures = {vehicle.bytes(V::Slika1), vehicle.bytes(V::Slika2), vehicle.bytes(V::Slika3)};

    const QList<DossierPair> left = {pair("Vehicle type:", V::Vrsta_Vozila),
                                     pair("Brand name:", V::Marka_Vozila),
                                     pair("Series:", V::Tip_Vozila),
                                     pair("Model:", V::Model_Vozila),
                                     pair("Color:", V::Boja_Vozila),
                                     pair("VIN:", V::Broj_Sasije),
                                     pair("Manufacturer:", V::Proizvodac),
                                     pair("Year of manuf.:", V::Godina_Proizvodnje),
                                     pair("Contract:", V::Ugovor)};
    const QList<DossierPair> right = {pair("Engine type:", V::Vrsta_Motora),
                                      pair("Power (Kw):", V::Snaga),
                                      pair("Engine displacem.:", V::Radni_Obujam),
                                      pair("Tire size:", V::Velicina_Guma),
                                      pair("Driver's license.:", V::Broj_Prometne_Dozvole),
                                      pair("License plates:", V::Registracija)};
    DossierSection basic{QStringLiteral("Basic vehicle info"), {}};
    for (int i = 0; i < left.size(); ++i) {
        QList<DossierPair> line{left[i]};
        if (i < right.size())
            line << right[i];
        basic.lines << line;
    }
    d.sections << basic;
    // Each of these lines holds one pair, so each spans the whole width in the layout.
    d.sections << DossierSection{QStringLiteral("Vehicle user"),
                                 {{pair("Name:", V::Korisnik_Vozila)},
                                  {pair("Phone:", V::Mob_Telefon_Korisnika)},
                                  {pair("Sector:", V::Sektor)}}};
    d.sections << DossierSection{QStringLiteral("Service provider"),
                                 {{pair("Company:", V::Naziv_Servisa)},
                                  {pair("Address:", V::Adresa)},
                                  {pair("Phone:", V::Telefon_Servisa)},
                                  {pair("Maintenance:", V::Servisni_Interval)}}};
    d.sections << DossierSection{QStringLiteral("Insurance policy"),
                                 {{pair("Provider:", V::Osiguranje_Tko)},
                                  {pair("Valid until:", V::Osiguranje_Datum)},
                                  {pair("Policy number:", V::Osiguranje_Polica)}}};
    DossierSection equipment{QStringLiteral("Vehicle equipment"), {}};
    // The members are references bound to the Fields keys, so the array copies no keys.
    const struct {
        const char* label;
        const FieldKey& flag;
        const FieldKey& date;
    } items[] = {
        {"First aid kit:", V::Prva_Pomoc_DANE, V::Prva_Pomoc_Datum},
        {"Em. triangle:", V::Trokut_DANE, V::Trokut_Datum},
        {"Bulb kit:", V::Rez_Sijalice_DANE, V::Rez_Sijalice_Datum},
        {"Tow rope:", V::Uze_DANE, V::Uze_Datum},
        {"Fire extinguis.:", V::Vart_Aparat_DANE, V::Vart_Aparat_Datum},
        {"Beacon light:", V::Rotir_Svijetlo_DANE, V::Rotir_Svijetlo_Datum},
        {"Booster cables:", V::Audio_DANE, V::Audio_Datum},
        {"Spare tire:", V::Prsluk_DANE, V::Prsluk_Datum},
    };
    // Eight two-pair lines: the item's flag field on the left and its date field in the right
    // half.
    for (const auto& item : items)
        equipment.lines << QList<DossierPair>{pair(item.label, item.flag), pair("Date:", item.date)};
    d.sections << equipment;

    // The lists come out in listPlans order; each table is looked up by its name on dm.
    for (const ListPlan& plan : listPlans())
        d.lists << buildList(dm.table(QString::fromLatin1(plan.table)), plan, locale);

    d.noteLabel = QStringLiteral("Additional note:");
    // The note goes through show like the section values, so it is formatted by the field's
    // definition.
    d.note = show(V::Napomena);
    return d;
}
