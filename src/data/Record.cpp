#include "Record.h"

#include "Dataset.h"
#include "DateTimes.h"
#include "FieldText.h"

#include <QLocale>

QVariant Record::value(const QString& field) const { return m_values.at(m_dataset.fieldIndex(field)); }
QString Record::text(const QString& field) const
{
    const int index = m_dataset.fieldIndex(field);
    return FieldText::displayText(m_dataset.table().fields.at(index), m_values.at(index));
}
qint32 Record::integer(const QString& field) const { return value(field).toInt(); }
double Record::real(const QString& field) const { return value(field).toDouble(); }
Money Record::money(const QString& field) const { return Money::fromUnits(value(field).toLongLong()); }
DateTime Record::dateTime(const QString& field) const
{
    const DateTime v = DateTime::fromVariant(value(field));
    return v.isNull() ? DateTimes::zeroDate() : v;
}
bool Record::boolean(const QString& field) const { return value(field).toBool(); }
QByteArray Record::bytes(const QString& field) const { return value(field).toByteArray(); }
bool Record::isNull(const QString& field) const { return value(field).isNull(); }
