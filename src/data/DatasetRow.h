#pragma once

#include <QVariant>
#include <QVector>

// One row held in memory: its loaded values and its held state.
struct DatasetRow {
    enum class Status { Unchanged, Inserted, Modified };
    QVector<QVariant> values;   // as the program sees them now
    QVector<QVariant> original; // as loaded (empty for an inserted row)
    Status status = Status::Unchanged;
};
