#pragma once

#include <QDate>

// The dates a cost view counts, both ends included. A null end leaves that
// side open; with both null every dated row counts.
struct CostPeriod {
    QDate from;
    QDate to;

    bool contains(const QDate& day) const { return (from.isNull() || day >= from) && (to.isNull() || day <= to); }
    static CostPeriod year(int y) { return {QDate(y, 1, 1), QDate(y, 12, 31)}; }
};
