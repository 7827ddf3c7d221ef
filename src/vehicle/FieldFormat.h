#pragma once

#include "Schema.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// How a field's value reads on screen and how typed text becomes a value.
// Every data-aware control and grid goes through here, so a date or a
// number looks the same in a grid cell as in an input box.
namespace FieldFormat {

// The locale's short date pattern with the year always written in full,
// so that a date typed back in cannot land in the wrong century.
QString datePattern(const QLocale& locale = QLocale());
QString dateText(const QDate& date, const QLocale& locale = QLocale());
// Accepts the locale's own short form, the full-year form and ISO (yyyy-MM-dd).
QDate parseDate(const QString& text, const QLocale& locale = QLocale());

// The value as shown in a cell or a read-only box: numbers in the locale
// without thousands grouping, Money with the decimals it needs, a date alone
// when it has no time of day. Empty for an empty value.
QString displayText(const FieldDef& field, const QVariant& value, const QLocale& locale = QLocale());
// The value as an editor starts with it (the same as displayText but never
// abbreviated).
QString editText(const FieldDef& field, const QVariant& value, const QLocale& locale = QLocale());

// Typed text as a value of the field's type; an empty text gives an empty
// value. No value when the text does not read as that type. A date keeps the
// time of day of `previous`.
std::optional<QVariant> parse(const FieldDef& field, const QString& text, const QVariant& previous = {},
                              const QLocale& locale = QLocale());

// Whether an editor may change the field at all (a key assigned by the database, a picture, may not).
bool isEditable(const FieldDef& field);

} // namespace FieldFormat
