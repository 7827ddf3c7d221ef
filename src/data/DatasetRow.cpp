/*
 * Turns stored row fields into QVariants and builds rows. RowBuilder keeps a zeroed fixed area, a
 * bitmask of empty fields, and the bytes of variable fields in the order they were set, with one
 * span per field. build() copies all of this into one allocated block. It lays the variable bytes
 * out in field order and writes each field's end offset into its slot, which DatasetRow::bytes
 * reads back. Call clear() or setRow() before setting the fields of a new row; build() leaves the
 * builder as it is, so one builder serves many rows.
 */
#include "data/DatasetRow.h"

#include <stdexcept>

QVariant DatasetRow::value(int field) const
{
    // The null bit is checked first, so an empty field reads as a null QVariant whatever its slot
    // holds.
    if (isNull(field))
        return QVariant();
    switch (m_layout->type(field)) {
    case FieldType::Text:
        return text(field);
    case FieldType::Integer:
    case FieldType::AutoInc:
        return int32(field);
    case FieldType::Boolean:
        // A Boolean is stored as an int32; any nonzero value reads as true.
        return int32(field) != 0;
    case FieldType::Float:
        return real(field);
    case FieldType::Money:
        return qlonglong(int64(field));
    case FieldType::DateTime:
        return QVariant::fromValue(DateTime::fromMSecs(int64(field)));
    case FieldType::Blob:
        return bytes(field).toByteArray();
    }
    return QVariant();
}

RowBuilder::RowBuilder(const RowLayout& layout)
    : m_layout(layout)
    , m_fixed(layout.fixedSize(), 0)
    , m_spans(size_t(layout.fieldCount()), {0, 0})
{
    clear();
}

void RowBuilder::clear()
{
    std::memset(m_fixed.data(), 0, m_fixed.size());
    const int n = m_layout.fieldCount();
    // Every field starts empty. For exactly 64 fields, shifting 1 by 64 would be undefined, so the
    // mask is set to all ones directly; 3 fields give 0b111.
    m_nulls = n == 64 ? ~quint64(0) : (quint64(1) << n) - 1;
    m_bytes.clear();
    for (int f : m_layout.variableFields())
        m_spans[size_t(f)] = {0, 0};
}

void RowBuilder::setNull(int field)
{
    // The fixed slot is zeroed as well: 8 bytes for Float, Money and DateTime, 4 for the rest.
    m_nulls |= quint64(1) << field;
    if (m_layout.isVariable(field))
        m_spans[size_t(field)] = {0, 0};
    else
        std::memset(m_fixed.data() + m_layout.slot(field), 0,
                    m_layout.type(field) == FieldType::Float || m_layout.type(field) == FieldType::Money
                            || m_layout.type(field) == FieldType::DateTime
                        ? 8
                        : 4);
}

void RowBuilder::setBytes(int field, const char* data, qsizetype size)
{
    if (!m_layout.isVariable(field))
        throw std::logic_error("Not a text or picture field");
    // The span points at the bytes just appended; build() copies only the bytes that spans point
    // at.
    m_spans[size_t(field)] = {quint32(m_bytes.size()), quint32(size)};
    m_bytes.append(data, size);
    m_nulls &= ~(quint64(1) << field);
}

void RowBuilder::setText(int field, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    setBytes(field, utf8.constData(), utf8.size());
}

void RowBuilder::setValue(int field, const QVariant& value)
{
    // A null or invalid variant empties the field whatever its type.
    if (value.isNull() || !value.isValid()) {
        setNull(field);
        return;
    }
    switch (m_layout.type(field)) {
    case FieldType::Text:
        setText(field, value.toString());
        break;
    case FieldType::Integer:
    case FieldType::AutoInc:
        setInt32(field, value.toInt());
        break;
    case FieldType::Boolean:
        setInt32(field, value.toBool() ? 1 : 0);
        break;
    case FieldType::Float:
        setReal(field, value.toDouble());
        break;
    case FieldType::Money:
        setInt64(field, value.toLongLong());
        break;
    case FieldType::DateTime:
        // Text that is not in a stored form, or an unsupported type, gives an empty DateTime,
        // which setDateTime turns into a null field.
        setDateTime(field, DateTime::fromVariant(value));
        break;
    case FieldType::Blob: {
        const QByteArray bytes = value.toByteArray();
        setBytes(field, bytes.constData(), bytes.size());
        break;
    }
    }
}

void RowBuilder::setRow(const DatasetRow& row)
{
    clear();
    // Copies the fixed slots past the header. The variable slots still hold the source row's end
    // offsets, but build() overwrites them.
    std::memcpy(m_fixed.data() + RowLayout::HeaderSize, reinterpret_cast<const char*>(&row) + RowLayout::HeaderSize,
                m_layout.fixedSize() - RowLayout::HeaderSize);
    m_nulls = row.m_nulls;
    for (int f : m_layout.variableFields()) {
        // An empty variable field keeps the span {0,0} that clear() gave it, and its null bit
        // stays set.
        if (row.isNull(f))
            continue;
        const QByteArrayView b = row.bytes(f);
        setBytes(f, b.data(), b.size());
    }
}

RowPtr RowBuilder::build(DatasetRow::Status status) const
{
    const quint32 fixed = m_layout.fixedSize();
    quint32 size = fixed;
    for (int f : m_layout.variableFields())
        size += m_spans[size_t(f)].second;
    // The block size is the fixed part plus every variable length; text fields of 3 and 5 bytes
    // add 8.
    void* block = ::operator new(size);
    std::memcpy(block, m_fixed.data(), fixed);
    // Placement-constructs the header at the start of the block. RowPtr's deleter frees the block
    // with operator delete, matching this operator new.
    auto* row = new (block) DatasetRow();
    row->m_layout = &m_layout;
    row->m_nulls = m_nulls;
    row->m_size = size;
    row->m_status = status;
    // The variable fields' bytes in the order of the fields, each slot holding where its bytes end.
    char* tail = static_cast<char*>(block) + fixed;
    quint32 end = 0;
    for (int f : m_layout.variableFields()) {
        const auto [begin, length] = m_spans[size_t(f)];
        if (length > 0)
            std::memcpy(tail + end, m_bytes.constData() + begin, length);
        end += length;
        // For two text fields of 3 and 5 bytes, the slots hold 3 and 8, so the second reads bytes
        // 3 to 8. An empty field adds 0 and repeats the previous end.
        std::memcpy(static_cast<char*>(block) + m_layout.slot(f), &end, sizeof end);
    }
    return RowPtr(row);
}
