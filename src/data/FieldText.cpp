/*
 * Turns stored field values into user text, choosing the conversion by the field's type.
 * datePattern widens a short year in the locale's date pattern, and dateText applies it.
 * displayText uses dateText with DateTimes::longTimeFormat for DateTime fields and Money's display
 * form for Money fields.
 */
#include "data/FieldText.h"

#include "data/DateTimes.h"
#include "data/Money.h"

namespace FieldText {

QString datePattern(const QLocale& locale)
{
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy"; every "yy" is replaced.
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern;
}

QString dateText(const QDate& date, const QLocale& locale)
{
    // An invalid date gives empty text.
    return date.isValid() ? locale.toString(date, datePattern(locale)) : QString();
}

QString displayText(const FieldDef& field, const QVariant& value, const QLocale& locale)
{
    if (value.isNull())
        return {};
    // Numbers are written without grouping: a year must not read "2,024".
    const auto plain = [&locale] {
        // Works on a copy, so the caller's locale keeps its options.
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    };
    switch (field.type) {
    case FieldType::Text:
        return value.toString();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return plain().toString(value.toInt());
    case FieldType::Float:
        // Fifteen significant digits in 'g' form.
        return plain().toString(value.toDouble(), 'g', 15);
    case FieldType::Money:
        // The value is taken as a count of ten-thousandths.
        return Money::fromUnits(value.toLongLong()).toDisplayString(locale);
    case FieldType::DateTime: {
        const DateTime dt = DateTime::fromVariant(value);
        if (dt.isNull())
            return {};
        // A value at exactly 00:00:00.000 shows only its date.
        if (dt.time() == QTime(0, 0))
            return dateText(dt.date(), locale);
        return dateText(dt.date(), locale) + QLatin1Char(' ')
            + locale.toString(dt.time(), DateTimes::longTimeFormat(locale));
    }
    case FieldType::Boolean:
        // The words are the same in every locale.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return {};
    }
    return {};
}

} // namespace FieldText
