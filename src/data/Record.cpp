/*
 * Reads one row's fields by name or by generated key, resolving both to a column through the
 * Dataset. The row comes from either a vector of values or a DatasetRow. The vector wins when both
 * are set; with neither, every field reads as a null QVariant. Integer, text and date reads use
 * DatasetRow's typed access when a row is held and the column's type matches; otherwise they
 * convert the QVariant.
 */
#include "data/Record.h"

#include "data/Dataset.h"
#include "data/DateTimes.h"
#include "data/FieldText.h"

QVariant Record::valueAt(int index) const
{
    // index is a column of the dataset's table and is used as is.
    if (m_values)
        return m_values->at(index);
    return m_row ? m_row->value(index) : QVariant();
}

QString Record::textAt(int index) const
{
    const FieldDef& def = m_dataset.table().fields.at(index);
    // A Text column is read straight from the row; any other type, or the vector source, goes
    // through FieldText.
    if (m_row && def.type == FieldType::Text)
        return m_row->text(index); // empty for an empty field
    return FieldText::displayText(def, valueAt(index));
}

qint32 Record::integerAt(int index) const
{
    const FieldType type = m_dataset.table().fields.at(index).type;
    // An empty integer reads 0 on both paths.
    if (m_row && (type == FieldType::Integer || type == FieldType::AutoInc))
        return m_row->isNull(index) ? 0 : m_row->int32(index);
    return valueAt(index).toInt();
}

DateTime Record::dateTimeAt(int index) const
{
    const bool stored = m_row && m_dataset.table().fields.at(index).type == FieldType::DateTime;
    const DateTime v = stored ? m_row->dateTime(index) : DateTime::fromVariant(valueAt(index));
    // An empty value is replaced, so this never returns a null DateTime.
    return v.isNull() ? DateTimes::zeroDate() : v;
}

// Each by-name read resolves the name again through fieldIndex.
QVariant Record::value(const QString& field) const { return valueAt(m_dataset.fieldIndex(field)); }
QString Record::text(const QString& field) const { return textAt(m_dataset.fieldIndex(field)); }
qint32 Record::integer(const QString& field) const { return integerAt(m_dataset.fieldIndex(field)); }
double Record::real(const QString& field) const { return value(field).toDouble(); }
// Money has no typed row read; the variant's integer is taken as ten-thousandths.
Money Record::money(const QString& field) const { return Money::fromUnits(value(field).toLongLong()); }
DateTime Record::dateTime(const QString& field) const { return dateTimeAt(m_dataset.fieldIndex(field)); }
bool Record::boolean(const QString& field) const { return value(field).toBool(); }
QByteArray Record::bytes(const QString& field) const { return value(field).toByteArray(); }
bool Record::isNull(const QString& field) const { return value(field).isNull(); }

QVariant Record::value(const FieldKey& field) const { return valueAt(m_dataset.fieldIndex(field)); }
QString Record::text(const FieldKey& field) const { return textAt(m_dataset.fieldIndex(field)); }
qint32 Record::integer(const FieldKey& field) const { return integerAt(m_dataset.fieldIndex(field)); }
DateTime Record::dateTime(const FieldKey& field) const { return dateTimeAt(m_dataset.fieldIndex(field)); }
