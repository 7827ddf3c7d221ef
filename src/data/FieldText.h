#pragma once

#include "data/FieldDef.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

// How a stored value reads for the user, the same in a grid cell, an input
// box and the dossier: numbers in the locale without thousands grouping, Money
// with the decimals it needs, a date with its year in full and alone when it
// has no time of day. Empty for an empty value.
namespace FieldText {

// The locale's short date pattern with the year always written in full, so
// that no date is read, or typed back, in the wrong century.
QString datePattern(const QLocale& locale = QLocale());
QString dateText(const QDate& date, const QLocale& locale = QLocale());

QString displayText(const FieldDef& field, const QVariant& value, const QLocale& locale = QLocale());

} // namespace FieldText
