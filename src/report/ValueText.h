#pragma once

#include "Schema.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// A stored value in its ordinary display text under the user's locale, as the
// windows show it: numbers without thousands grouping, Money with the
// decimals it needs, a date alone when it has no time of day, empty for an
// empty value.
class ValueText {
public:
    static QString of(const FieldDef& field, const QVariant& value, const QLocale& locale = QLocale());
};
