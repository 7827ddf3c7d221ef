#include "Record.h"

#include "Dataset.h"
#include "DateTimes.h"

#include <QLocale>

QVariant Record::value(const QString& field) const { return m_values.at(m_dataset.fieldIndex(field)); }
QString Record::text(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return QString();
    switch (m_dataset.table().fields.at(m_dataset.fieldIndex(field)).type) {
    case FieldType::Money:
        return Money::fromUnits(v.toLongLong()).toDisplayString();
    case FieldType::DateTime:
        return DateTimes::toDisplayText(v.toDateTime());
    case FieldType::Float:
        return QLocale().toString(v.toDouble(), 'g', 15);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}
qint32 Record::integer(const QString& field) const { return value(field).toInt(); }
double Record::real(const QString& field) const { return value(field).toDouble(); }
Money Record::money(const QString& field) const { return Money::fromUnits(value(field).toLongLong()); }
QDateTime Record::dateTime(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? DateTimes::zeroDate() : v.toDateTime();
}
bool Record::boolean(const QString& field) const { return value(field).toBool(); }
QByteArray Record::bytes(const QString& field) const { return value(field).toByteArray(); }
bool Record::isNull(const QString& field) const { return value(field).isNull(); }
