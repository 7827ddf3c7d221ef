/*
 * Writes cost tables as CSV bytes. Writer joins fields with the separator and rows with the chosen
 * line end, and encodes the text as UTF-8 only when bytes is called. Every field passes through
 * textField or numberField, which quote it where needed. NumberForm chooses between the plain form
 * for other programs and the locale's form. fleet offers both forms, while vehicle always uses the
 * locale's. The header functions also name the columns of the table models.
 */
#include "costs/CostsCsv.h"

namespace {

class Writer {
public:
    Writer(QChar separator, QString lineEnd)
        : m_separator(separator)
        , m_lineEnd(std::move(lineEnd))
    {
    }
    void text(const QString& value) { cell(CostsCsv::textField(value, m_separator)); }
    void number(const QString& value) { cell(CostsCsv::numberField(value, m_separator)); }
    // Resets m_first so that the next row's first field gets no separator before it.
    void endRow()
    {
        m_out += m_lineEnd;
        m_first = true;
    }
    QByteArray bytes() const { return m_out.toUtf8(); }

private:
    // A separator goes before every field of a row except the first.
    void cell(const QString& field)
    {
        if (!m_first)
            m_out += m_separator;
        m_out += field;
        m_first = false;
    }
    QChar m_separator;
    QString m_lineEnd;
    QString m_out;
    bool m_first = true;
};

struct NumberForm {
    const QLocale& locale;
    CostsCsv::Numbers numbers;
    QString amount(Money m) const
    {
        // The plain form keeps every decimal Money holds; the locale form gives two decimals and
        // grouping.
        return numbers == CostsCsv::Numbers::Plain ? CostsCsv::plainAmount(m) : m.toTotalString(locale);
    }
    QString optionalAmount(const std::optional<Money>& m) const { return m ? amount(*m) : QString(); }
    QString distance(qint64 d) const
    {
        return numbers == CostsCsv::Numbers::Plain ? QString::number(d) : locale.toString(d);
    }
};

// Each of these characters would break the field's bounds if it were left unquoted.
bool needsQuotes(const QString& field, QChar separator)
{
    for (QChar c : field)
        if (c == separator || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    return false;
}

QString quoted(const QString& field, QChar separator)
{
    if (!needsQuotes(field, separator))
        return field;
    QString out = field;
    // Inner quotes are doubled, so a"b is written as "a""b".
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

const CostKind FleetKinds[] = {CostKind::Maintenance, CostKind::Repairs, CostKind::MotInsurance, CostKind::Other,
                               CostKind::Fuel};

} // namespace

QChar CostsCsv::separator(const QLocale& locale)
{
    // A comma as decimal point would split every amount across two fields, so such locales get
    // ";": "12,50" then sits safely in a ";" file.
    return locale.decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

QString CostsCsv::textField(const QString& text, QChar separator)
{
    // A spreadsheet runs a cell that starts with one of these as a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe goes in before quoting, so "=1+1" is written as '=1+1, and "-5,x" under a ","
    // separator becomes "'-5,x" in quotes.
    const bool guard = !text.isEmpty() && formulaStarts.contains(text.front());
    return quoted(guard ? u'\'' + text : text, separator);
}

// No formula guard here: a negative figure starts with "-", and the guard would give it a leading
// apostrophe, so a spreadsheet would read it as text.
QString CostsCsv::numberField(const QString& number, QChar separator) { return quoted(number, separator); }

QString CostsCsv::plainAmount(Money amount)
{
    // Pads to two decimals and never cuts any: "12" becomes "12.00", "12.5" becomes "12.50", and
    // "0.125" stays as it is.
    QString text = amount.toPlainString();
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text + QStringLiteral(".00");
    const qsizetype decimals = text.size() - point - 1;
    return decimals < 2 ? text + QString(2 - decimals, u'0') : text;
}

QStringList CostsCsv::fleetHeader()
{
    return {QStringLiteral("ID"),
            QStringLiteral("License plates"),
            QStringLiteral("Brand name"),
            QStringLiteral("Series"),
            QStringLiteral("Model"),
            QStringLiteral("Sector"),
            costKindName(CostKind::Maintenance),
            costKindName(CostKind::Repairs),
            costKindName(CostKind::MotInsurance),
            costKindName(CostKind::Other),
            costKindName(CostKind::Fuel),
            QStringLiteral("Total"),
            QStringLiteral("Distance"),
            QStringLiteral("Cost per 100 km"),
            QStringLiteral("Leasing (undated)"),
            QStringLiteral("Fuel (undated)")};
}

QByteArray CostsCsv::fleet(const std::vector<FleetCostRow>& rows, const QLocale& locale, Numbers numbers,
                           const QString& lineEnd)
{
    Writer out(separator(locale), lineEnd);
    for (const QString& heading : fleetHeader())
        out.text(heading);
    out.endRow();
    // A locale amount can hold the separator itself, as "1,234.50" does under ","; numberField
    // then quotes it.
    const NumberForm form{locale, numbers};
    for (const FleetCostRow& row : rows) {
        out.number(QString::number(row.id));
        for (const QString* text : {&row.plates, &row.brand, &row.series, &row.model, &row.sector})
            out.text(*text);
        for (CostKind kind : FleetKinds)
            out.number(form.amount(row.period.amount(kind)));
        out.number(form.amount(row.total));
        out.number(form.distance(row.period.distance));
        // A cost per 100 with no distance is written as an empty field.
        out.number(form.optionalAmount(row.per100));
        out.number(form.amount(row.leasingUndated));
        out.number(form.amount(row.fuelUndated));
        out.endRow();
    }
    return out.bytes();
}

QStringList CostsCsv::vehicleHeader()
{
    QStringList header{QStringLiteral("Year")};
    for (CostKind kind : AllCostKinds)
        header << costKindName(kind);
    header << QStringLiteral("Total") << QStringLiteral("Distance") << QStringLiteral("Cost per 100 km");
    return header;
}

QByteArray CostsCsv::vehicle(const VehicleCosts& costs, const QLocale& locale, const QString& lineEnd)
{
    Writer out(separator(locale), lineEnd);
    for (const QString& heading : vehicleHeader())
        out.text(heading);
    out.endRow();
    // Vehicle exports always use the locale's number form.
    const NumberForm form{locale, Numbers::Locale};
    auto line = [&](const QString& label, const CostFigures& figures) {
        out.text(label);
        for (CostKind kind : AllCostKinds)
            out.number(form.amount(figures.amount(kind)));
        const Money total = figures.total();
        out.number(form.amount(total));
        out.number(form.distance(figures.distance));
        out.number(form.optionalAmount(costPer100(total, figures.distance)));
        out.endRow();
    };
    for (const auto& [year, figures] : costs.years)
        line(QString::number(year), figures);
    // The undated line appears only when something is undated; the total line is always written,
    // even for a vehicle with no rows.
    if (!costs.undated.isEmpty())
        line(QStringLiteral("Undated"), costs.undated);
    line(QStringLiteral("Total"), costs.total);
    return out.bytes();
}
