#pragma once

#include "data/FieldKey.h"

#include <QString>

class TDM1;

// The five ways to find one vehicle by one field.
enum class SearchKind {
    VehicleUser,
    InsurancePolicy,
    Plates,
    Vin,
    Contract
};

// How the search window presents a kind and what it searches.
struct SearchKindInfo {
    QString windowCaption;
    QString label;
    FieldKey field; // of Vozilo_Osnovno
    bool contains; // part of the field (vehicle user) or the whole field
};
SearchKindInfo searchKindInfo(SearchKind kind);

// Finds a vehicle among those the fleet list shows and makes it current.
// The vehicle-user kind walks the list and stops at the first vehicle whose
// user, in capitals by the user's locale, contains the text in capitals; a
// miss leaves the last vehicle current, and an empty text is contained in no
// field. The other kinds locate the first vehicle whose field equals the text
// ignoring case; a miss leaves the current vehicle where it was, and a
// vehicle hidden by the list's filters is never found. A miss shows
// "Data not found!". Returns true when found (the window then closes).
bool runFieldSearch(TDM1& dm, SearchKind kind, const QString& text);
