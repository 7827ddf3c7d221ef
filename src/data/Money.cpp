/*
 * Implements Money's exact addition, parsing and text forms over its count of ten-thousandths.
 * parse builds the count digit by digit from the parts NumberText reads. The text forms start
 * either from the magnitude split into a whole part and four fraction digits, or from the
 * magnitude rounded to hundredths, which grouped then marks in thousands. Overflow throws in
 * addition and gives no value in parsing.
 */
#include "data/Money.h"

#include "data/NumberText.h"

#include <limits>
#include <stdexcept>

Money Money::operator+(Money other) const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        throw std::overflow_error("Money overflow");
    return fromUnits(sum);
}

std::optional<Money> Money::parse(const QString& input, const QLocale& locale)
{
    const std::optional<NumberText::Decimal> number = NumberText::read(input, locale);
    // More than four decimals are refused, not rounded.
    if (!number || number->fraction.size() > 4)
        return std::nullopt;
    const bool negative = number->negative;
    const QString& whole = number->whole;
    const QString& fraction = number->fraction;

    // Accumulate as a negative number so that the lowest value fits.
    qint64 units = 0;
    auto accumulate = [&units](QChar c) {
        if (c < u'0' || c > u'9')
            return false;
        // Each digit goes in as units*10 - digit. The negative range is one larger, so the lowest
        // qint64 can be built. "12.5" gives the digits 1,2,5,0,0,0 and -125000, which becomes
        // 125000 below.
        return !__builtin_mul_overflow(units, qint64(10), &units)
            && !__builtin_sub_overflow(units, qint64(c.unicode() - u'0'), &units);
    };
    for (QChar c : whole)
        if (!accumulate(c))
            return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!accumulate(i < fraction.size() ? fraction.at(i) : QChar(u'0')))
            return std::nullopt;
    if (!negative) {
        // The lowest value has no positive counterpart, so a positive text reaching it is refused.
        if (units == std::numeric_limits<qint64>::min())
            return std::nullopt;
        units = -units;
    }
    return fromUnits(units);
}

namespace {
// Whole part and four fraction digits of the absolute value, as text.
void split(qint64 units, QString& whole, QString& fraction, bool& negative)
{
    negative = units < 0;
    // Negating in unsigned arithmetic gives the magnitude of the lowest qint64 too.
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    whole = QString::number(magnitude / Money::Scale);
    // 5 units give whole "0" and fraction "0005".
    fraction = QString::number(magnitude % Money::Scale).rightJustified(4, u'0');
}

QString grouped(const QString& digits, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A mark goes before each digit that has a multiple of three digits after it: "1234567"
        // becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += digits.at(i);
    }
    return out;
}
} // namespace

QString Money::toPlainString() const
{
    QString whole, fraction;
    bool negative = false;
    split(m_units, whole, fraction, negative);
    // "12.5000" reads "12.5"; with no fraction, "12".
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + whole
        + (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
}

QString Money::toTotalString(const QLocale& locale) const
{
    // Round the magnitude to hundredths, a half away from zero, in integers.
    const bool negative = m_units < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    // 12345 units give (12345+50)/100 = 123 cents, "1.23"; 12350 give 124 cents, "1.24".
    const quint64 cents = (magnitude + 50) / 100;
    const QString whole = QString::number(cents / 100);
    const QString fraction = QString::number(cents % 100).rightJustified(2, u'0');
    // An amount that rounds to zero shows no sign: -40 units read "0.00".
    const bool showSign = negative && cents != 0;
    return (showSign ? locale.negativeSign() : QString()) + grouped(whole, locale) + locale.decimalPoint() + fraction;
}

QString Money::toDisplayString(const QLocale& locale) const
{
    QString whole, fraction;
    bool negative = false;
    split(m_units, whole, fraction, negative);
    // At least two decimals stay: 3500000 units read "350.00", 1234567 read "123.4567".
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? locale.negativeSign() : QString()) + whole
        + (fraction.isEmpty() ? QString() : locale.decimalPoint() + fraction);
}
