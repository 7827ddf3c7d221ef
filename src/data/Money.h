#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <optional>

// A signed fixed-point amount with four decimal places, held as a 64-bit
// count of ten-thousandths. No floating point is used on any path, so sums
// of amounts are exact.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.m_units = units;
        return m;
    }

    constexpr qint64 units() const { return m_units; }
    constexpr bool operator==(const Money&) const = default;
    constexpr auto operator<=>(const Money&) const = default;

    // Adds exactly; throws std::overflow_error beyond the 64-bit range.
    Money operator+(Money other) const;
    Money& operator+=(Money other) { return *this = *this + other; }

    // Parses "1234", "-0.0001", "12,50", "1,234.5", "1.234,5" as NumberText
    // reads numbers in the locale. At most four decimals; anything else gives no value.
    static std::optional<Money> parse(const QString& text, const QLocale& locale = QLocale());

    // Plain text with a point and only the decimals needed: "12.5", "-0.0001".
    QString toPlainString() const;
    // The pattern "#,###0.00" in the locale: thousands grouped, exactly two
    // decimals, a half rounded away from zero.
    QString toTotalString(const QLocale& locale = QLocale()) const;
    // Display text in the locale, without grouping, with the decimals needed
    // but at least two: "350.00", "12.50", "123.4567".
    QString toDisplayString(const QLocale& locale = QLocale()) const;

private:
    qint64 m_units = 0;
};
