/*
 * Turns text typed into a cell or box into a value of the field's type, explains a refusal to the
 * user, and gives the text an editor starts with. parse is the one reader: it deals with blank
 * input first, then hands numbers to NumberText or Money, dates to parseDate, and reads yes-or-no
 * words itself. A std::nullopt from parse is what refusal explains, reading numbers again only to
 * learn whether the text was ambiguous. Display text comes from FieldText, so an editor and a cell
 * show a value alike.
 */
#include "controls/FieldFormat.h"

#include "data/FieldText.h"

#include "data/Money.h"
#include "data/NumberText.h"

#include "data/DateTime.h"

#include <cmath>
#include <limits>

namespace FieldFormat {

using FieldText::datePattern;
using FieldText::dateText;
using FieldText::displayText;

QDate parseDate(const QString& input, const QLocale& locale)
{
    // Blank or whitespace-only input gives an invalid date, the same result as unreadable input.
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // The locale's full-year pattern from FieldText is tried first, so a date typed the way it is
    // shown reads back unchanged.
    QDate d = locale.toDate(text, datePattern(locale));
    if (d.isValid())
        return d;
    d = locale.toDate(text, locale.dateFormat(QLocale::ShortFormat));
    // With a two-digit short format such as dd.MM.yy, 05.03.24 is read as 1924 and moved to 2024,
    // while 05.03.60 stays 1960; a year read through a yyyy format is never shifted.
    if (d.isValid()) {
        // A two-digit year is read as 1900 + yy by Qt; bring it into this century
        // unless that would put it more than twenty years into the future.
        if (d.year() < 1950 && !locale.dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy")))
            d = d.addYears(100);
        return d;
    }
    // ISO, and day, month and full year between points (with or without the
    // closing point), whatever the locale writes.
    for (const char* form : {"yyyy-MM-dd", "d.M.yyyy", "d.M.yyyy."}) {
        d = QDate::fromString(text, QString::fromLatin1(form));
        if (d.isValid())
            return d;
    }
    return {};
}

QString editText(const FieldDef& field, const QVariant& value, const QLocale& locale)
{
    // A date-time field is edited as its date alone; parse puts the time back from the value the
    // field held.
    if (field.type == FieldType::DateTime && !value.isNull())
        return dateText(DateTime::fromVariant(value).date(), locale);
    return displayText(field, value, locale);
}

std::optional<QVariant> parse(const FieldDef& field, const QString& text, const QVariant& previous,
                              const QLocale& locale)
{
    // For every type but text, blank input clears the field with a null QVariant rather than being
    // refused.
    if (field.type != FieldType::Text && text.trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    switch (field.type) {
    case FieldType::Text:
        // Text is not trimmed: only a truly empty string clears the field, and spaces are stored
        // as typed.
        if (text.isEmpty())
            return QVariant();
        // A width of 0 or less sets no limit; the length is counted as QString::size counts it, in
        // UTF-16 code units.
        if (field.width > 0 && text.size() > field.width)
            return std::nullopt;
        return QVariant(text);
    case FieldType::Integer:
    case FieldType::AutoInc: {
        // A whole number: no decimals, not even zero ones ("12,000" is not 12000 everywhere).
        const std::optional<NumberText::Decimal> n = NumberText::read(text, locale);
        // Any decimal mark refuses the text, so 12.0 is refused just as 12.5 is.
        if (!n || n->decimalMark)
            return std::nullopt;
        // The sign and the whole digits are rebuilt as plain text and read as 64-bit, so a value
        // outside int range is refused rather than wrapped.
        const qlonglong v = (n->negative ? QStringLiteral("-") : QString()).append(n->whole).toLongLong(&ok);
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(v));
    }
    case FieldType::Float: {
        const std::optional<NumberText::Decimal> n = NumberText::read(text, locale);
        if (!n)
            return std::nullopt;
        // The parts are joined with a point and read in the C locale, so the result does not
        // depend on the user's decimal separator.
        QString plain = (n->negative ? QStringLiteral("-") : QString()) + n->whole;
        if (!n->fraction.isEmpty())
            plain += QLatin1Char('.') + n->fraction;
        const double v = QLocale::c().toDouble(plain, &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return QVariant(v);
    }
    case FieldType::Money: {
        const std::optional<Money> m = Money::parse(text, locale);
        if (!m)
            return std::nullopt;
        // An amount is stored as its integer units in a 64-bit integer, never as floating point.
        return QVariant(qlonglong(m->units()));
    }
    case FieldType::DateTime: {
        const QDate d = parseDate(text, locale);
        if (!d.isValid())
            return std::nullopt;
        // A new date keeps the time of day the field held.
        const DateTime old = DateTime::fromVariant(previous);
        // A field that held no value gets midnight.
        return DateTime::fromDate(d, old.isNull() ? QTime(0, 0) : old.time()).toVariant();
    }
    case FieldType::Boolean: {
        // Trimming and lowercasing first means " Yes " counts as true; any other word is refused.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
            return QVariant(false);
        return std::nullopt;
    }
    case FieldType::Blob:
        return std::nullopt;
    }
    return std::nullopt;
}

QString refusal(const QString& caption, const FieldDef& field, const QString& text, const QLocale& locale)
{
    // The text is quoted trimmed so stray spaces do not show in the message.
    const QString typed = QStringLiteral("\"%1\"").arg(text.trimmed());
    const QString name = QStringLiteral("\"%1\"").arg(caption);
    NumberText::Problem problem = NumberText::Problem::None;
    // Numbers are read again only to learn the problem; AutoInc is not in this test, so its
    // problem stays None and its message is always the whole-number one.
    if (field.type == FieldType::Integer || field.type == FieldType::Float || field.type == FieldType::Money)
        NumberText::read(text, locale, &problem);
    const QString twoWays = QStringLiteral("%1 can be read in two ways in %2.").arg(typed, name);
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return (problem == NumberText::Problem::Ambiguous
                    ? twoWays
                    : QStringLiteral("%1 is not a whole number that %2 can take.").arg(typed, name))
            + QStringLiteral("\n\nType a whole number from %1 to %2 without separators, for example 125000.")
                  .arg(std::numeric_limits<int>::min())
                  .arg(std::numeric_limits<int>::max());
    case FieldType::Float:
        return (problem == NumberText::Problem::Ambiguous
                    ? twoWays
                    : QStringLiteral("%1 is not a number that %2 can take.").arg(typed, name))
            + QStringLiteral("\n\nType a number with a decimal point or comma, for example 12.5 or 12,5.");
    case FieldType::Money:
        return (problem == NumberText::Problem::Ambiguous
                    ? twoWays
                    : QStringLiteral("%1 is not an amount that %2 can take.").arg(typed, name))
            + QStringLiteral(
                   "\n\nType an amount with at most four decimals, for example 1234.50, 1234,50, 1,234.50 or 1.234,50.");
    case FieldType::DateTime: {
        // A fixed date is shown in the locale's own pattern next to the two forms that parseDate
        // accepts in every locale.
        const QDate example(2026, 12, 31);
        return QStringLiteral("%1 is not a date that %2 can take.").arg(typed, name)
            + QStringLiteral("\n\nType a date as %1, 31.12.2026 or 2026-12-31.").arg(dateText(example, locale));
    }
    case FieldType::Text:
        return QStringLiteral("%1 is too long for %2.").arg(typed, name)
            + QStringLiteral("\n\nType at most %1 characters.").arg(field.width);
    case FieldType::Boolean:
        return QStringLiteral("%1 is not a yes or no that %2 can take.").arg(typed, name);
    case FieldType::Blob:
        break;
    }
    return QStringLiteral("%1 cannot be taken in %2.").arg(typed, name);
}

// Every other type, Boolean included, may be edited.
bool isEditable(const FieldDef& field) { return field.type != FieldType::AutoInc && field.type != FieldType::Blob; }

} // namespace FieldFormat
