#pragma once

#include "data/FieldText.h"
#include "data/Schema.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// How typed text becomes a value and what an editor starts with. How a value
// reads on screen is FieldText's, shared with the dossier.
namespace FieldFormat {

// Accepts the locale's own short form, the full-year form, ISO (yyyy-MM-dd)
// and day.month.year with a full year (31.12.2026 and 31.12.2026.) in every locale.
QDate parseDate(const QString& text, const QLocale& locale = QLocale());

// The value as an editor starts with it (the same as displayText but never
// abbreviated).
QString editText(const FieldDef& field, const QVariant& value, const QLocale& locale = QLocale());

// Typed text as a value of the field's type; an empty text gives an empty
// value. No value when the text does not read as that type. Every cell and
// box reads its text here. Numbers are read by NumberText (a whole number
// takes no decimals and fits 32 bits; a float is finite; an amount has at
// most four decimals). A date keeps the time of day of `previous`.
std::optional<QVariant> parse(const FieldDef& field, const QString& text, const QVariant& previous = {},
                              const QLocale& locale = QLocale());

// Why `text` cannot be taken in the field shown as `caption`, with a form that it
// would take, for the message to the user.
QString refusal(const QString& caption, const FieldDef& field, const QString& text, const QLocale& locale = QLocale());

// Whether an editor may change the field at all (a key assigned by the database, a picture, may not).
bool isEditable(const FieldDef& field);

} // namespace FieldFormat
