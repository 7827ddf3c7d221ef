/*
 * Turns a stored value into text according to the field's type, using the locale's separators. A
 * null value or a Blob gives an empty string.
 */
#include "ValueText.h"

#include "Money.h"

#include <QDateTime>

QString ValueText::of(const FieldDef& field, const QVariant& value, const QLocale& locale)
{
    if (value.isNull())
        return QString();
    QLocale plain = locale;
    // Grouping is switched off only for plain numbers; Money gets the caller's locale unchanged.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (field.type) {
    case FieldType::Text:
        return value.toString();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return plain.toString(value.toInt());
    case FieldType::Float:
        return plain.toString(value.toDouble(), 'g', 15);
    case FieldType::Money:
        return Money::fromUnits(value.toLongLong()).toDisplayString(locale);
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return QString();
        // The full year, so that no date is read in the wrong century.
        QString datePattern = locale.dateFormat(QLocale::ShortFormat);
        if (!datePattern.contains(QLatin1String("yyyy")))
            datePattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QString date = locale.toString(dt.date(), datePattern);
        if (dt.time() == QTime(0, 0))
            return date;
        // The long time format without a zone name: stored times are local.
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        // Removing every t drops the zone from a format such as HH:mm:ss t, and trimmed() then
        // clears the space left behind.
        timeFormat.remove(u't');
        return date + u' ' + locale.toString(dt.time(), timeFormat.trimmed());
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString();
    }
    return value.toString();
}
