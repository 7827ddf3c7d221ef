#include "CostRows.h"

#include "Dataset.h"
#include "TDM1.h"

#include <cmath>
#include <stdexcept>

namespace {

// The day a dated row belongs to. An empty date reads as the program's zero
// date (30.12.1899), as everywhere else, so such a row is still counted.
QDate dayOf(const Record& row, const QString& field)
{
    return row.dateTime(field).date();
}

void readDated(const Dataset& table, CostKind kind, const QString& dateField, const QString& amountField,
               const std::function<void(const CostRow&)>& visit)
{
    const int count = table.visibleRowCount();
    for (int i = 0; i < count; ++i) {
        const Record row = table.visibleRecord(i);
        visit(CostRow{kind, dayOf(row, dateField), row.money(amountField)});
    }
}

} // namespace

CostRowReader::CostRowReader(TDM1& dm)
    : m_maintenance(dm.TOdrz)
    , m_repairs(dm.TPopravci)
    , m_motInsurance(dm.TOsigPreg)
    , m_other(dm.TOstali)
    , m_mileage(dm.TKilometri)
    , m_leasing(dm.TLeasing)
{
}

void CostRowReader::readCurrentVehicle(const std::function<void(const CostRow&)>& visit) const
{
    static const QString datumServisa = QStringLiteral("Datum_Servisa");
    static const QString datum = QStringLiteral("Datum");
    static const QString iznos = QStringLiteral("Iznos");
    static const QString ukupno = QStringLiteral("Ukupno");
    static const QString cijena = QStringLiteral("Cijena");
    static const QString mjsGod = QStringLiteral("MjsGod");
    static const QString trosak = QStringLiteral("Trosak");
    static const QString lit = QStringLiteral("Lit");

    readDated(m_maintenance, CostKind::Maintenance, datumServisa, iznos, visit);
    readDated(m_repairs, CostKind::Repairs, datumServisa, iznos, visit);
    readDated(m_motInsurance, CostKind::MotInsurance, datum, ukupno, visit);
    readDated(m_other, CostKind::Other, datum, cijena, visit);

    const int mileageRows = m_mileage.visibleRowCount();
    for (int i = 0; i < mileageRows; ++i) {
        const Record row = m_mileage.visibleRecord(i);
        CostRow cost{CostKind::Fuel, mileageMonth(row.text(mjsGod)).value_or(QDate()), fuelAmount(row.real(trosak))};
        cost.distance = row.integer(ukupno);
        cost.fuel = row.real(lit);
        visit(cost);
    }

    const int leasingRows = m_leasing.visibleRowCount();
    for (int i = 0; i < leasingRows; ++i)
        visit(CostRow{CostKind::Leasing, QDate(), m_leasing.visibleRecord(i).money(cijena)});
}

std::optional<QDate> CostRowReader::mileageMonth(const QString& input)
{
    const QString text = input.trimmed();
    int at = 0;
    auto digits = [&](int least, int most) -> std::optional<int> {
        int value = 0, n = 0;
        while (at < text.size() && n < most && text.at(at).isDigit() && text.at(at).unicode() < 128) {
            value = value * 10 + (text.at(at).unicode() - u'0');
            ++at;
            ++n;
        }
        if (n < least)
            return std::nullopt;
        return value;
    };
    const auto month = digits(1, 2);
    if (!month || at >= text.size())
        return std::nullopt;
    const QChar separator = text.at(at++);
    if (separator != u'/' && separator != u'.' && separator != u'-')
        return std::nullopt;
    const int yearStart = at;
    auto year = digits(2, 4);
    const int yearDigits = at - yearStart;
    if (!year || at != text.size() || yearDigits == 3 || *month < 1 || *month > 12)
        return std::nullopt;
    if (yearDigits == 2)
        *year += *year <= 68 ? 2000 : 1900;
    return QDate(*year, *month, 1);
}

Money CostRowReader::fuelAmount(double cost)
{
    const double units = std::round(cost * double(Money::Scale));
    // 2^63 is exactly representable; every double below it in magnitude fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(units) || units >= limit || units < -limit)
        throw std::overflow_error("Money overflow");
    return Money::fromUnits(qint64(units));
}
