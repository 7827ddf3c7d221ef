#pragma once

#include "report/Dossier.h"

#include <QLocale>

class TDM1;

// Fills the dossier of the current vehicle from the shared table objects as
// they are in memory now: the vehicle's fields, its pictures and the rows
// the seven detail tables show for it, with the five cost totals summed
// exactly. Reading leaves every table's current row where it was.
class DossierBuilder {
public:
    static Dossier build(TDM1& dm, const QLocale& locale = QLocale());
    // "Brand Series, Model (Plates)"; empty fields keep their separators.
    static QString title(const QString& brand, const QString& series, const QString& model, const QString& plates);
};
