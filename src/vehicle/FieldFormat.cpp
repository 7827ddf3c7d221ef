/*
 * Turns a field's stored value into editor text, and typed text back into a value of the field's
 * type. parse dispatches on the field type and tries the user's locale first and the C locale
 * second for numbers. It returns no value rather than a guess when the text does not read.
 * parseDate tries three date forms in a fixed order, and editText shows a date alone so that an
 * edit does not have to retype the time.
 */
#include "FieldFormat.h"

#include "FieldText.h"

#include "Money.h"

#include "DateTime.h"

#include <limits>

namespace FieldFormat {

using FieldText::datePattern;
using FieldText::dateText;
using FieldText::displayText;

QDate parseDate(const QString& input, const QLocale& locale)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // The full-year pattern comes first, so a four-digit year is taken as typed; the short form
    // and then ISO are only fallbacks, and the first valid result wins.
    QDate d = locale.toDate(text, datePattern(locale));
    if (d.isValid())
        return d;
    d = locale.toDate(text, locale.dateFormat(QLocale::ShortFormat));
    if (d.isValid()) {
        // A two-digit year is read as 1900 + yy by Qt; bring it into this century
        // unless that would put it more than twenty years into the future.
        if (d.year() < 1950 && !locale.dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy")))
            d = d.addYears(100);
        return d;
    }
    d = QDate::fromString(text, Qt::ISODate);
    return d;
}

QString editText(const FieldDef& field, const QVariant& value, const QLocale& locale)
{
    if (field.type == FieldType::DateTime && !value.isNull())
        return dateText(DateTime::fromVariant(value).date(), locale);
    return displayText(field, value, locale);
}

std::optional<QVariant> parse(const FieldDef& field, const QString& text, const QVariant& previous,
                              const QLocale& locale)
{
    // Whitespace-only input clears every non-text field; a text field is checked below without
    // trimming, so spaces alone are kept as its value.
    if (field.type != FieldType::Text && text.trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    switch (field.type) {
    case FieldType::Text:
        if (text.isEmpty())
            return QVariant();
        // Text longer than the field's width is refused, not cut; a width of zero or less sets no
        // limit.
        if (field.width > 0 && text.size() > field.width)
            return std::nullopt;
        return QVariant(text);
    case FieldType::Integer:
    case FieldType::AutoInc: {
        // Read as 64 bits in the user's locale, then in the C locale if that fails, and
        // range-checked either way, so 3000000000 gives no value instead of wrapping into an int.
        const qlonglong v = locale.toLongLong(text.trimmed(), &ok);
        if (!ok) {
            const qlonglong c = QLocale::c().toLongLong(text.trimmed(), &ok);
            if (!ok)
                return std::nullopt;
            if (c < std::numeric_limits<int>::min() || c > std::numeric_limits<int>::max())
                return std::nullopt;
            return QVariant(int(c));
        }
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(v));
    }
    case FieldType::Float: {
        double v = locale.toDouble(text.trimmed(), &ok);
        if (!ok)
            v = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok)
            return std::nullopt;
        return QVariant(v);
    }
    case FieldType::Money: {
        const std::optional<Money> m = Money::parse(text.trimmed(), locale);
        if (!m)
            return std::nullopt;
        return QVariant(qlonglong(m->units()));
    }
    case FieldType::DateTime: {
        const QDate d = parseDate(text, locale);
        if (!d.isValid())
            return std::nullopt;
        // A new date keeps the time of day the field held.
        const DateTime old = DateTime::fromVariant(previous);
        // With no previous value the time is midnight; a field that held 14:30 keeps 14:30 on its
        // new date.
        return DateTime::fromDate(d, old.isNull() ? QTime(0, 0) : old.time()).toVariant();
    }
    case FieldType::Boolean: {
        // Trimmed and lower-cased, so "Yes" and " TRUE " read as true; any other word, such as
        // "y", gives no value.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
            return QVariant(false);
        return std::nullopt;
    }
    case FieldType::Blob:
        // A picture cannot come from typed text, so a blob field never parses.
        return std::nullopt;
    }
    return std::nullopt;
}

bool isEditable(const FieldDef& field)
{
    return field.type != FieldType::AutoInc && field.type != FieldType::Blob;
}

} // namespace FieldFormat
