#pragma once

#include "data/DateTime.h"
#include "data/FieldKey.h"
#include "data/Money.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

class Dataset;
class DatasetRow;

// Read access to one row through the dataset's field names: a row held in
// memory, the edit buffer, or no row at all (every field empty).
class Record {
public:
    Record(const Dataset& dataset, const QVector<QVariant>& values)
        : m_dataset(dataset)
        , m_values(&values)
    {
    }
    Record(const Dataset& dataset, const DatasetRow* row)
        : m_dataset(dataset)
        , m_row(row)
    {
    }
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    qint32 integer(const QString& field) const;
    double real(const QString& field) const;
    Money money(const QString& field) const;
    DateTime dateTime(const QString& field) const; // empty reads as 30.12.1899 00:00
    bool boolean(const QString& field) const;
    QByteArray bytes(const QString& field) const;
    bool isNull(const QString& field) const;
    // The same by key (data/Fields.h), without looking the name up.
    QVariant value(const FieldKey& field) const;
    QString text(const FieldKey& field) const;
    qint32 integer(const FieldKey& field) const;
    double real(const FieldKey& field) const { return value(field).toDouble(); }
    Money money(const FieldKey& field) const { return Money::fromUnits(value(field).toLongLong()); }
    DateTime dateTime(const FieldKey& field) const;
    bool boolean(const FieldKey& field) const { return value(field).toBool(); }
    QByteArray bytes(const FieldKey& field) const { return value(field).toByteArray(); }
    bool isNull(const FieldKey& field) const { return value(field).isNull(); }

private:
    QVariant valueAt(int index) const;
    QString textAt(int index) const;
    qint32 integerAt(int index) const;
    DateTime dateTimeAt(int index) const;

    const Dataset& m_dataset;
    const QVector<QVariant>* m_values = nullptr;
    const DatasetRow* m_row = nullptr;
};
