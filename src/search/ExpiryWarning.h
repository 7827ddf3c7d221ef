#pragma once

#include "search/WarningKind.h"

#include <QDate>
#include <QString>

class TDM1;

// The expiry lists: every vehicle the fleet list shows whose tested date lies
// in [first 00:00, last 00:00], both ends included, compared as full date and
// time. Insurance tests `Osiguranje_Datum`, the fire extinguisher
// `Vart_Aparat_Datum`, the MOT test the `Datum` of the latest MOT record plus
// 365 days with its time of day (an empty date counts as 30.12.1899).
//
// Writes the warning document and asks the desktop to open it. Returns true
// when that happened (the window then closes); false when the document could
// not be written, in which case the user was told and the fleet list did not
// move. The scan leaves the last vehicle of the list current.
bool runExpiryWarning(TDM1& dm, WarningKind kind, const QDate& first, const QDate& last);

// The caption of the interval window for a kind.
QString expiryWindowCaption(WarningKind kind);
