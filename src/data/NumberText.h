#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// How a typed number is read, the same for every amount, quantity and count
// in every locale. A point or a comma followed by anything but groups of
// exactly three digits is a decimal separator, so "12,50" and "12.50" are
// twelve and a half everywhere. With both marks present the last one is the
// decimal separator ("1.234,50", "1,234.50"). A single mark before exactly
// three digits ("1,234") is read as the locale reads it; where the locale
// uses neither mark that way the text stays ambiguous and is refused.
namespace NumberText {

struct Decimal {
    bool negative = false;
    QString whole; // ASCII digits, at least one
    QString fraction; // ASCII digits after the decimal separator, possibly none
    bool decimalMark = false; // the text has a decimal separator ("12." too)
};

enum class Problem {
    None,
    NotANumber,
    Ambiguous
};

// The number the text stands for, or no value (and the reason) when it is none.
std::optional<Decimal> read(const QString& text, const QLocale& locale = QLocale(), Problem* problem = nullptr);

} // namespace NumberText
