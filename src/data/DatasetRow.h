#pragma once

#include "data/DateTime.h"
#include "data/RowLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstring>
#include <memory>
#include <vector>

// One row of a table held in memory, in a single block: a header (its layout,
// which fields are empty, its size and held state), one slot per field (see
// RowLayout), then the UTF-8 bytes of its text fields and the bytes of its
// pictures. A row costs little more than its data; a table object keeps the
// loaded copy of a row only while the row holds a change.
class DatasetRow {
public:
    enum class Status : quint8 {
        Unchanged,
        Inserted,
        Modified
    };

    DatasetRow(const DatasetRow&) = delete;
    DatasetRow& operator=(const DatasetRow&) = delete;

    const RowLayout& layout() const { return *m_layout; }
    Status status() const { return m_status; }
    void setStatus(Status status) { m_status = status; }
    quint32 size() const { return m_size; }

    bool isNull(int field) const { return (m_nulls >> field) & 1u; }
    // Integer, AutoInc and Boolean fields.
    qint32 int32(int field) const { return read<qint32>(field); }
    // Money (ten-thousandths) and DateTime (milliseconds) fields.
    qint64 int64(int field) const { return read<qint64>(field); }
    double real(int field) const { return read<double>(field); }
    DateTime dateTime(int field) const { return isNull(field) ? DateTime() : DateTime::fromMSecs(read<qint64>(field)); }
    // Text as UTF-8, Blob as it is.
    QByteArrayView bytes(int field) const
    {
        const int previous = m_layout->previousVariable(field);
        const quint32 begin = previous < 0 ? 0 : read<quint32>(previous);
        return QByteArrayView(tail() + begin, qsizetype(read<quint32>(field) - begin));
    }
    QString text(int field) const
    {
        const QByteArrayView b = bytes(field);
        return QString::fromUtf8(b.data(), b.size());
    }
    // The value typed as the table object hands it out: Text -> QString,
    // Integer/AutoInc -> int, Boolean -> bool, Float -> double, Money ->
    // qlonglong, DateTime -> DateTime, Blob -> QByteArray; empty -> null.
    QVariant value(int field) const;

    // A fixed-size field changed in place (the key the database assigned).
    void setInt32(int field, qint32 value)
    {
        std::memcpy(slotAt(field), &value, sizeof value);
        m_nulls &= ~(quint64(1) << field);
    }

private:
    friend class RowBuilder;
    DatasetRow() = default;

    template <typename T>
    T read(int field) const
    {
        T value;
        std::memcpy(&value, reinterpret_cast<const char*>(this) + m_layout->slot(field), sizeof value);
        return value;
    }
    char* slotAt(int field) { return reinterpret_cast<char*>(this) + m_layout->slot(field); }
    const char* tail() const { return reinterpret_cast<const char*>(this) + m_layout->fixedSize(); }

    const RowLayout* m_layout = nullptr;
    quint64 m_nulls = 0;
    quint32 m_size = 0;
    Status m_status = Status::Unchanged;
};
static_assert(sizeof(DatasetRow) <= RowLayout::HeaderSize);

struct DatasetRowDeleter {
    void operator()(DatasetRow* row) const { ::operator delete(row); }
};
using RowPtr = std::unique_ptr<DatasetRow, DatasetRowDeleter>;
// The rows of one table as an engine hands them over.
using RowList = std::vector<RowPtr>;

// Puts a row together field by field, then makes it in one block. An engine
// reading a table reuses one builder for all its rows.
class RowBuilder {
public:
    explicit RowBuilder(const RowLayout& layout);

    // Starts a new row with every field empty.
    void clear();
    void setNull(int field);
    void setInt32(int field, qint32 value) { put(field, value); }
    void setInt64(int field, qint64 value) { put(field, value); }
    void setReal(int field, double value) { put(field, value); }
    void setDateTime(int field, const DateTime& value)
    {
        if (value.isNull())
            setNull(field);
        else
            put(field, value.toMSecs());
    }
    // Text as UTF-8, or the bytes of a picture.
    void setBytes(int field, const char* data, qsizetype size);
    void setText(int field, const QString& value);
    // A value typed as DatasetRow::value() hands it out (null for empty).
    void setValue(int field, const QVariant& value);
    // Copies every field of a row.
    void setRow(const DatasetRow& row);

    RowPtr build(DatasetRow::Status status = DatasetRow::Status::Unchanged) const;

private:
    template <typename T>
    void put(int field, T value)
    {
        std::memcpy(m_fixed.data() + m_layout.slot(field), &value, sizeof value);
        m_nulls &= ~(quint64(1) << field);
    }

    const RowLayout& m_layout;
    std::vector<char> m_fixed;
    quint64 m_nulls = 0;
    // Bytes of the variable fields as they were set, and where each lies.
    QByteArray m_bytes;
    std::vector<std::pair<quint32, quint32>> m_spans; // by field: begin, size
};
