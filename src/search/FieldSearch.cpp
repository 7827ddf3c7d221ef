#include "search/FieldSearch.h"

#include "data/ControlsBatch.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "ports/Messages.h"

#include <QLocale>

SearchKindInfo searchKindInfo(SearchKind kind)
{
    switch (kind) {
    case SearchKind::VehicleUser:
        return {QStringLiteral("Searching vehicle users"), QStringLiteral("Vehicle user:"),
                Fields::Vozilo_Osnovno::Korisnik_Vozila, true};
    case SearchKind::InsurancePolicy:
        return {QStringLiteral("Searching insurance policy no."), QStringLiteral("Insurance policy no.:"),
                Fields::Vozilo_Osnovno::Osiguranje_Polica, false};
    case SearchKind::Plates:
        return {QStringLiteral("Searching reg. plates"), QStringLiteral("Reg. plates :"),
                Fields::Vozilo_Osnovno::Registracija, false};
    case SearchKind::Vin:
        return {QStringLiteral("Searching VIN"), QStringLiteral("VIN:"), Fields::Vozilo_Osnovno::Broj_Sasije, false};
    case SearchKind::Contract:
        return {QStringLiteral("Searching contract"), QStringLiteral("Contract:"), Fields::Vozilo_Osnovno::Ugovor,
                false};
    }
    return {};
}

namespace {

bool findContaining(TDM1& dm, const FieldKey& field, const QString& text)
{
    const QLocale locale;
    const QString wanted = locale.toUpper(text);
    Dataset& vehicles = dm.TVozilo_Osnovno;
    ControlsBatch batch(dm);
    for (vehicles.first(); !vehicles.eof(); vehicles.next())
        // An empty text is contained in no field; the walk still ends on the last vehicle.
        if (!wanted.isEmpty() && locale.toUpper(vehicles.text(field)).contains(wanted))
            return true;
    return false;
}

} // namespace

bool runFieldSearch(TDM1& dm, SearchKind kind, const QString& text)
{
    const SearchKindInfo info = searchKindInfo(kind);
    // locate sees only the rows the list's filters let through, so a vehicle
    // the list hides cannot become current behind the user's back.
    // An empty text names no value: a vehicle whose field is empty is not "found" by it.
    const bool found = info.contains ? findContaining(dm, info.field, text)
                                     : !text.isEmpty() && dm.TVozilo_Osnovno.locate(info.field, text);
    if (!found)
        dm.ports().messages->error(QStringLiteral("Data not found!"), QStringLiteral("Search"));
    return found;
}
