#pragma once

#include "Money.h"

#include <QByteArray>
#include "DateTime.h"
#include <QString>
#include <QVariant>
#include <QVector>

class Dataset;

// Read access to one row through the dataset's field names.
class Record {
public:
    Record(const Dataset& dataset, const QVector<QVariant>& values) : m_dataset(dataset), m_values(values) {}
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
    const Dataset& m_dataset;
    const QVector<QVariant>& m_values;
};
