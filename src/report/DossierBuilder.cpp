#include "report/DossierBuilder.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "data/TDM1.h"
#include "data/FieldText.h"

namespace {

struct ColumnPlan {
    QStringList head;
    const char* field;
    double weight;
};

struct ListPlan {
    const char* heading;
    const char* table;
    QList<ColumnPlan> columns;
    const char* amountField; // summed into the total line; null for a list without one
    bool ruleAfterRows;
    bool beginsNewPage;
};

QStringList heads(const char* first, const char* second = nullptr)
{
    QStringList lines{QString::fromUtf8(first)};
    if (second)
        lines << QString::fromUtf8(second);
    return lines;
}

QList<ListPlan> listPlans()
{
    return {
        {"Tire fitting", "Gume",
         {{heads("Tire type"), "Tip_Gume", 1.3}, {heads("Manufacturer"), "Proizvodac", 1.5},
          {heads("Fitting", "(date)"), "Montaza_Datum", 1.25}, {heads("Fitting", "(km/miles)"), "Montaza_KM", 1.05},
          {heads("Removed", "(date)"), "Demontaza_Datum", 1.25}, {heads("Removed", "(km/miles)"), "Demontaza_KM", 1.05},
          {heads("Speed", "(mark)"), "IND_Oznaka", 0.8}, {heads("Speed", "(value)"), "IND_Brzina", 0.8},
          {heads("Sum", "(km/mil)"), "Ukupno", 1.0}},
         nullptr, true, true},
        {"General maintenance", "Odrzavanje",
         {{heads("Service", "(km/miles)"), "Servis_Na", 1.0}, {heads("Service", "(date)"), "Datum_Servisa", 1.2},
          {heads("Order no."), "Broj_Narudzbe", 1.3}, {heads("Invoice no."), "Broj_Racuna", 1.3},
          {heads("Cost ($, €...)"), "Iznos", 1.2}},
         "Iznos", false, false},
        {"Additional repairs", "Popravci",
         {{heads("Description"), "Opis_Kvara", 3.2}, {heads("Service", "(date)"), "Datum_Servisa", 1.2},
          {heads("Order no."), "Br_Narudbe", 1.2}, {heads("Invoice no."), "Br_Racuna", 1.2},
          {heads("Cost ($, €...)"), "Iznos", 1.2}},
         "Iznos", false, false},
        {"MOT test, registration fees & insurance", "OsigPreg",
         {{heads("Date"), "Datum", 1.0}, {heads("MOT test fee"), "Teh_preg", 1.0},
          {heads("Insurance fee"), "Osiguranje", 1.0}, {heads("Cost ($, €...)"), "Ukupno", 1.0}},
         "Ukupno", false, false},
        {"Other expenses", "OstaliTroskovi",
         {{heads("Description"), "Opis_Troska", 4.0}, {heads("Date"), "Datum", 1.2},
          {heads("Cost ($, €...)"), "Cijena", 1.2}},
         "Cijena", false, true},
        {"Leasing", "Leasing",
         {{heads("Installment"), "Br_Rate", 1.0}, {heads("Invoice no."), "Br_Racuna", 2.0},
          {heads("Cost ($, €...)"), "Cijena", 1.2}},
         "Cijena", false, false},
        {"Mileage", "Kilometri",
         {{heads("MM/YY"), "MjsGod", 1.0}, {heads("Start mileage", "(km/mil)"), "Pocetno_Stanje", 1.2},
          {heads("End mileage", "(km/mil)"), "Zavrsno_Stanje", 1.2}, {heads("Total", "(km/mil)"), "Ukupno", 1.1},
          {heads("Fuel spent"), "Lit", 1.0}, {heads("Cost ($, €...)"), "Trosak", 1.2}},
         nullptr, false, false},
    };
}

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
    for (const ColumnPlan& column : plan.columns) {
        const int index = def.fieldIndex(QString::fromLatin1(column.field));
        fields << index;
        list.columns << DossierColumn{column.head, column.weight,
                                      isNumber(def.fields.at(index).type) ? Qt::AlignRight : Qt::AlignLeft};
    }
    // The rows the table shows for the current vehicle, read in place so that
    // no current row moves and no window is told of a change.
    const int amount = plan.amountField ? def.fieldIndex(QString::fromLatin1(plan.amountField)) : -1;
    Money total;
    const int count = table.recordCount();
    list.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList row;
        row.reserve(fields.size());
        for (int field : fields)
            row << FieldText::displayText(def.fields.at(field), table.visibleValue(r, field), locale);
        list.rows << row;
        if (amount >= 0)
            total += Money::fromUnits(table.visibleValue(r, amount).toLongLong()); // empty counts as 0
    }
    if (amount >= 0)
        list.total = QStringLiteral("Total expense: ") + total.toTotalString(locale);
    return list;
}

} // namespace

QString DossierBuilder::title(const QString& brand, const QString& series, const QString& model, const QString& plates)
{
    return brand + u' ' + series + QStringLiteral(", ") + model + QStringLiteral(" (") + plates + u')';
}

Dossier DossierBuilder::build(TDM1& dm, const QLocale& locale)
{
    const Dataset& vehicle = dm.TVozilo_Osnovno;
    const TableDef& def = vehicle.table();
    auto show = [&](const char* field) {
        const QString name = QString::fromLatin1(field);
        return FieldText::displayText(def.field(name), vehicle.value(name), locale);
    };
    auto pair = [&](const char* label, const char* field) { return DossierPair{QString::fromUtf8(label), show(field)}; };

    Dossier d;
    d.title = title(vehicle.text(QStringLiteral("Marka_Vozila")), vehicle.text(QStringLiteral("Tip_Vozila")),
                    vehicle.text(QStringLiteral("Model_Vozila")), vehicle.text(QStringLiteral("Registracija")));
    d.pictures = {vehicle.bytes(QStringLiteral("Slika1")), vehicle.bytes(QStringLiteral("Slika2")),
                  vehicle.bytes(QStringLiteral("Slika3"))};

    const QList<DossierPair> left = {
        pair("Vehicle type:", "Vrsta_Vozila"), pair("Brand name:", "Marka_Vozila"), pair("Series:", "Tip_Vozila"),
        pair("Model:", "Model_Vozila"),        pair("Color:", "Boja_Vozila"),       pair("VIN:", "Broj_Sasije"),
        pair("Manufacturer:", "Proizvodac"),   pair("Year of manuf.:", "Godina_Proizvodnje"),
        pair("Contract:", "Ugovor")};
    const QList<DossierPair> right = {
        pair("Engine type:", "Vrsta_Motora"),        pair("Power (Kw):", "Snaga"),
        pair("Engine displacem.:", "Radni_Obujam"),  pair("Tire size:", "Velicina_Guma"),
        pair("Driver's license.:", "Broj_Prometne_Dozvole"), pair("License plates:", "Registracija")};
    DossierSection basic{QStringLiteral("Basic vehicle info"), {}};
    for (int i = 0; i < left.size(); ++i) {
        QList<DossierPair> line{left[i]};
        if (i < right.size())
            line << right[i];
        basic.lines << line;
    }
    d.sections << basic;
    d.sections << DossierSection{QStringLiteral("Vehicle user"),
                                 {{pair("Name:", "Korisnik_Vozila")},
                                  {pair("Phone:", "Mob_Telefon_Korisnika")},
                                  {pair("Sector:", "Sektor")}}};
    d.sections << DossierSection{QStringLiteral("Service provider"),
                                 {{pair("Company:", "Naziv_Servisa")},
                                  {pair("Address:", "Adresa")},
                                  {pair("Phone:", "Telefon_Servisa")},
                                  {pair("Maintenance:", "Servisni_Interval")}}};
    d.sections << DossierSection{QStringLiteral("Insurance policy"),
                                 {{pair("Provider:", "Osiguranje_Tko")},
                                  {pair("Valid until:", "Osiguranje_Datum")},
                                  {pair("Policy number:", "Osiguranje_Polica")}}};
    DossierSection equipment{QStringLiteral("Vehicle equipment"), {}};
    const std::pair<const char*, const char*> items[] = {
        {"First aid kit:", "Prva_Pomoc"}, {"Em. triangle:", "Trokut"},          {"Bulb kit:", "Rez_Sijalice"},
        {"Tow rope:", "Uze"},             {"Fire extinguis.:", "Vart_Aparat"},  {"Beacon light:", "Rotir_Svijetlo"},
        {"Booster cables:", "Audio"},     {"Spare tire:", "Prsluk"}};
    for (const auto& [label, item] : items) {
        const QByteArray flag = QByteArray(item) + "_DANE";
        const QByteArray date = QByteArray(item) + "_Datum";
        equipment.lines << QList<DossierPair>{pair(label, flag.constData()), pair("Date:", date.constData())};
    }
    d.sections << equipment;

    for (const ListPlan& plan : listPlans())
        d.lists << buildList(dm.table(QString::fromLatin1(plan.table)), plan, locale);

    d.noteLabel = QStringLiteral("Additional note:");
    d.note = show("Napomena");
    return d;
}
