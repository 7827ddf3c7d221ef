#pragma once

#include "data/DateTime.h"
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
    Record(const Dataset& dataset, const QVector<QVariant>& values) : m_dataset(dataset), m_values(&values) {}
    Record(const Dataset& dataset, const DatasetRow* row) : m_dataset(dataset), m_row(row) {}
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    qint32 integer(const QString& field) const;
    double real(const QString& field) const;
    Money money(const QString& field) const;
    DateTime dateTime(const QString& field) const; // empty reads as 30.12.1899 00:00
    bool boolean(const QString& field) const;
    QByteArray bytes(const QString& field) const;
    bool isNull(const QString& field) const;

private:
    QVariant valueAt(int index) const;

    const Dataset& m_dataset;
    const QVector<QVariant>* m_values = nullptr;
    const DatasetRow* m_row = nullptr;
};
