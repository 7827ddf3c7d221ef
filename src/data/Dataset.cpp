/*
 * Keeps one table's rows in memory as owned row objects in sort order, with a list of pointers to
 * the rows currently visible (after the master link and the filter) and a cursor into that list.
 * Edits go through a buffer of QVariants: edit, insert or append fills it, setValue normalises
 * values into it, and post builds a new row object, keeps the loaded copy for the later write and
 * puts the row at its sorted place. Changed, inserted and deleted rows are held until heldEdits is
 * written and acceptHeldEdits clears them. A master settles its details' edits before any move and
 * rebuilds their visible rows after it; signals are held back while controls are disabled.
 */
#include "data/Dataset.h"

#include "data/DateTimes.h"

#include <QCollator>
#include <QLocale>

#include <QCollatorSortKey>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

QCollator& textCollator()
{
    // Text sort orders follow the user's locale and ignore case (Č after C, not after Z).
    static QCollator collator = [] {
        // Without a language (the C locale) the collator would compare code points and put
        // Č after Z; the common Latin collation sorts it with C, as every user expects.
        const QLocale user;
        QCollator c{user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Without numeric mode digits compare one by one: "10" sorts before "9".
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

QString upper(const QString& text)
{
    // Upper-cases by the default locale; locateAt uses it to compare texts without regard to case.
    static const QLocale locale;
    return locale.toUpper(text);
}

[[noreturn]] void badValue(const QVariant& value, const FieldDef& field, const char* kind)
{
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid %2 value for field %3")
                                    .arg(value.toString(), QLatin1String(kind), field.name)
                                    .toStdString());
}

// Brings a value to the form the dataset holds for the field's type.
QVariant normalise(const QVariant& value, const FieldDef& field)
{
    // An empty field is held as an invalid QVariant, and a null value of any type becomes that.
    if (value.isNull() || !value.isValid())
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    // An empty string clears a non-text field, so emptying an edit box empties a number or date; a
    // text field keeps the empty string.
    if (isText && value.toString().isEmpty() && field.type != FieldType::Text)
        return QVariant();
    switch (field.type) {
    case FieldType::Text:
        return value.toString();
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        // Example: " 42 " parses to 42; 3000000000 parses but lies outside the 32-bit range and
        // throws.
        const qlonglong n = isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            badValue(value, field, "integer");
        return int(n);
    }
    case FieldType::Float: {
        bool ok = false;
        // The user's locale is tried first (e.g. "1,5" where the comma is the decimal sign), then
        // the C form "1.5".
        double d = isText ? QLocale().toDouble(value.toString().trimmed(), &ok) : value.toDouble(&ok);
        if (!ok && isText)
            d = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) // a NaN or an infinity would be stored as an empty field
            badValue(value, field, "floating point");
        return d;
    }
    case FieldType::Money: {
        if (isText) {
            // Text goes through Money::parse, while a number is taken as the stored units
            // unchanged.
            const auto m = Money::parse(value.toString());
            if (!m)
                badValue(value, field, "amount");
            return qlonglong(m->units());
        }
        bool ok = false;
        const qlonglong units = value.toLongLong(&ok);
        if (!ok)
            badValue(value, field, "amount");
        return units;
    }
    case FieldType::DateTime: {
        const DateTime dt = DateTime::fromVariant(value);
        if (dt.isNull())
            badValue(value, field, "date");
        return QVariant::fromValue(dt);
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

} // namespace

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(const TableDef& table, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_layout(RowLayout::of(table))
    , m_builder(m_layout)
{
    setObjectName(table.objectName);
    for (int i = 0; i < m_table.fields.size(); ++i) {
        // Names map to positions once, so fieldIndex is a hash lookup; acceptHeldEdits writes
        // assigned keys only when an AutoInc field was found here.
        m_fieldIndex.insert(m_table.fields[i].name, i);
        if (m_table.fields[i].type == FieldType::AutoInc)
            m_autoIncField = i;
    }
    for (const QString& f : m_table.sortOrder)
        m_sortFields.append(fieldIndex(f));
    const QList<TableDef>& schema = Schema::tables();
    for (int t = 0; t < schema.size(); ++t) {
        // m_schemaTable is set to the Schema table with the same name and the same field names in
        // the same order; a later match overwrites an earlier one.
        if (schema[t].name != m_table.name || schema[t].fields.size() != m_table.fields.size())
            continue;
        bool same = true;
        for (int i = 0; same && i < m_table.fields.size(); ++i)
            same = schema[t].fields[i].name == m_table.fields[i].name;
        if (same)
            m_schemaTable = t;
    }
}

Dataset::~Dataset()
{
    // Unhooks from both sides, so neither the master nor a detail keeps a pointer to a destroyed
    // dataset.
    if (m_master) {
        auto& d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (Dataset* detail : m_details)
        detail->m_master = nullptr;
}

int Dataset::fieldIndex(const QString& field) const
{
    const auto it = m_fieldIndex.constFind(field);
    if (it == m_fieldIndex.constEnd())
        throw std::invalid_argument(("Field '" + field + "' not found in " + m_table.objectName).toStdString());
    return it.value();
}

// ---------------------------------------------------------------- open, close

void Dataset::close()
{
    // Details post or drop their open edits first, and followDetails then empties them, since an
    // inactive master shows them no rows.
    settleDetails();
    m_visible.clear();
    m_changed.clear();
    m_loaded.clear();
    m_rows.clear();
    m_deleted.clear();
    m_buffer.clear();
    m_bufferModified = false;
    m_pos = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    announceReset();
    followDetails();
}

void Dataset::loadRowList(RowList rows)
{
    settleDetails();
    m_visible.clear();
    m_changed.clear();
    m_loaded.clear();
    m_deleted.clear();
    m_buffer.clear();
    m_bufferModified = false;
    // sortRows returns at once when the engine already delivered the rows in order.
    m_rows = std::move(rows);
    sortRows();
    // The state is set directly and stateChanged emitted either way, so views refresh even when
    // the dataset was already browsing.
    m_state = State::Browse;
    rebuildVisible(nullptr);
    emit stateChanged();
    announceReset();
    followDetails();
}

void Dataset::loadRows(const std::vector<QVector<QVariant>>& rows)
{
    RowList built;
    built.reserve(rows.size());
    for (const QVector<QVariant>& values : rows) {
        m_builder.clear();
        // Values beyond the field count are ignored and missing ones stay empty; normalise may
        // throw, and nothing is loaded until every row has been built.
        for (int i = 0; i < values.size() && i < m_table.fields.size(); ++i)
            m_builder.setValue(i, normalise(values[i], m_table.fields[i]));
        built.push_back(m_builder.build());
    }
    loadRowList(std::move(built));
}

// ---------------------------------------------------------------- ordering

int Dataset::compareValues(int field, const QVariant& a, const QVariant& b) const
{
    // An empty field is an invalid QVariant; isValid() is much cheaper than
    // isNull() and this comparison runs millions of times while a table loads.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid()); // empty values sort first
    switch (m_table.fields.at(field).type) {
    case FieldType::Text:
        // Letter case does not order rows: "Ford Focus" comes before "FORD Ka".
        // Where the case alone tells rows apart, lessThan decides after the last field.
        return textCollator().compare(a.toString(), b.toString());
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean: {
        const int x = a.toInt(), y = b.toInt();
        // (x > y) - (x < y) yields -1, 0 or 1 without the overflow a subtraction could cause.
        return (x > y) - (x < y);
    }
    case FieldType::Money: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return (x > y) - (x < y);
    }
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return (x > y) - (x < y);
    }
    case FieldType::DateTime: {
        const DateTime x = a.value<DateTime>(), y = b.value<DateTime>();
        return (x > y) - (x < y);
    }
    case FieldType::Blob:
        // Blobs never order rows.
        return 0;
    }
    return 0;
}

int Dataset::compareExactly(int field, const QVariant& a, const QVariant& b) const
{
    const int c = compareValues(field, a, b);
    // Only two non-empty texts that the collator calls equal reach the case-sensitive tie-break:
    // "ana" and "Ana" then compare by code units, and "A" (65) comes before "a" (97).
    if (c != 0 || m_table.fields.at(field).type != FieldType::Text || !a.isValid() || !b.isValid())
        return c;
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

bool Dataset::lessThan(const DatasetRow* a, const DatasetRow* b) const
{
    for (int f : m_sortFields) {
        // The link field groups the rows of one master row, and keys differ in
        // case alone ("ana" and "Ana"): it is compared exactly where it stands.
        const int c =
            f == m_linkField ? compareExactly(f, a->value(f), b->value(f)) : compareValues(f, a->value(f), b->value(f));
        if (c != 0)
            return c < 0;
    }
    // Equal ignoring case in every field: the case decides, in the order of the fields.
    for (int f : m_sortFields) {
        const int c = compareExactly(f, a->value(f), b->value(f));
        if (c != 0)
            return c < 0;
    }
    // Rows equal in every sort field, case included, are not less either way, as a strict weak
    // order requires.
    return false;
}

namespace {

// A number, a Money amount or a date as a 64-bit key in the same order, an
// empty field first.
qint64 numericKey(const DatasetRow& row, int field, FieldType type)
{
    if (row.isNull(field))
        return std::numeric_limits<qint64>::min();
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean:
        return row.int32(field);
    case FieldType::Money:
    case FieldType::DateTime:
        return row.int64(field);
    case FieldType::Float: {
        // The bits of a double ordered as integers: negative numbers reversed.
        const qint64 bits = std::bit_cast<qint64>(row.real(field));
        // A negative double has the sign bit set, so its bits read as a negative integer in
        // reversed order; flipping the other 63 bits restores the order. Example: -2.0 then gets a
        // smaller key than -1.0, and every negative stays below every non-negative.
        return bits < 0 ? bits ^ std::numeric_limits<qint64>::max() : bits;
    }
    default:
        // Only text reaches here, and sortRows never asks numericKey for text keys.
        return 0;
    }
}

} // namespace

void Dataset::sortRows()
{
    if (m_sortFields.isEmpty() || m_rows.size() < 2)
        return; // rows stay in the order the database returned them
    const size_t n = m_rows.size();
    const int fieldCount = int(m_sortFields.size());

    // The keys of every row are computed once; the sort compares keys only.
    std::vector<std::vector<qint64>> numbers(static_cast<size_t>(fieldCount));
    // Parallel arrays per sort key: numbers is filled for non-text keys, texts, collated and empty
    // for text keys; which one is empty tells less the key's type.
    std::vector<std::vector<QCollatorSortKey>> collated(static_cast<size_t>(fieldCount));
    std::vector<std::vector<QString>> texts(static_cast<size_t>(fieldCount));
    std::vector<std::vector<bool>> empty(static_cast<size_t>(fieldCount));
    bool anyText = false;
    for (int k = 0; k < fieldCount; ++k) {
        const int f = m_sortFields[k];
        const FieldType type = m_table.fields.at(f).type;
        if (type == FieldType::Text) {
            anyText = true;
            texts[size_t(k)].reserve(n);
            collated[size_t(k)].reserve(n);
            empty[size_t(k)].reserve(n);
            for (const RowPtr& row : m_rows) {
                texts[size_t(k)].push_back(row->text(f));
                // A collator sort key per row replaces a full collator comparison on every step of
                // the sort.
                collated[size_t(k)].push_back(textCollator().sortKey(texts[size_t(k)].back()));
                empty[size_t(k)].push_back(row->isNull(f));
            }
        } else {
            numbers[size_t(k)].reserve(n);
            for (const RowPtr& row : m_rows)
                numbers[size_t(k)].push_back(numericKey(*row, f, type));
        }
    }
    // Mirrors lessThan(): every field ignoring case (the link field exactly), then the case.
    const auto compareText = [&](int k, size_t a, size_t b, bool exactly) {
        const bool ea = empty[size_t(k)][a], eb = empty[size_t(k)][b];
        // Empty sorts first: eb - ea is -1 when only a is empty, and 0 when both are.
        if (ea || eb)
            return int(eb) - int(ea);
        int c = collated[size_t(k)][a].compare(collated[size_t(k)][b]);
        if (c == 0 && exactly)
            c = QString::compare(texts[size_t(k)][a], texts[size_t(k)][b], Qt::CaseSensitive);
        return c;
    };
    const auto less = [&](size_t a, size_t b) {
        for (int k = 0; k < fieldCount; ++k) {
            int c;
            // texts[k] is empty only for a non-text key, since fewer than two rows returned above.
            if (texts[size_t(k)].empty()) {
                const qint64 x = numbers[size_t(k)][a], y = numbers[size_t(k)][b];
                c = (x > y) - (x < y);
            } else {
                c = compareText(k, a, b, m_sortFields[k] == m_linkField);
            }
            if (c != 0)
                return c < 0;
        }
        if (anyText)
            for (int k = 0; k < fieldCount; ++k)
                if (!texts[size_t(k)].empty()) {
                    const int c = compareText(k, a, b, true);
                    if (c != 0)
                        return c < 0;
                }
        return false;
    };

    bool sorted = true;
    // One linear pass finds input that is already sorted, at n-1 comparisons instead of a full
    // sort.
    for (size_t i = 1; i < n && sorted; ++i)
        sorted = !less(i, i - 1);
    if (sorted)
        return; // the engine delivered them in order
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Indices are sorted so that each row pointer moves once; stable_sort keeps the engine's order
    // among rows that are fully equal.
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<RowPtr> sortedRows;
    sortedRows.reserve(n);
    for (size_t i : order)
        sortedRows.push_back(std::move(m_rows[i]));
    m_rows = std::move(sortedRows);
}

bool Dataset::passesFilter(const DatasetRow* row) const
{
    // filterRecord applies only while filtering is on and a callback is set.
    if (!m_filtered || !filterRecord)
        return true;
    return filterRecord(Record(*this, row));
}

void Dataset::rebuildVisible(const DatasetRow* keepCurrent)
{
    m_visible.clear();
    auto begin = m_rows.begin();
    auto end = m_rows.end();
    if (m_master) {
        const DatasetRow* masterRow = m_master->m_state == State::Inactive ? nullptr : m_master->currentRow();
        // A detail shows no rows while its master is closed, has no row, or is inserting, because
        // a new master row has no key yet.
        if (!masterRow || m_master->m_state == State::Insert) {
            begin = end;
        } else {
            // Rows are sorted by the link field first: the followed rows are one range.
            const QVariant key = masterRow->value(m_masterField);
            if (key.isNull()) {
                begin = end;
            } else {
                const int link = m_linkField;
                // Binary search relies on setMaster's rule that the link field is the first sort
                // field, compared exactly in lessThan and sortRows alike. Example: the keys "Ana"
                // and "ana" form two separate ranges.
                begin = std::lower_bound(m_rows.begin(), m_rows.end(), key,
                                         [this, link](const auto& row, const QVariant& k) {
                                             return compareExactly(link, row->value(link), k) < 0;
                                         });
                end = std::upper_bound(begin, m_rows.end(), key, [this, link](const QVariant& k, const auto& row) {
                    return compareExactly(link, k, row->value(link)) < 0;
                });
            }
        }
    }
    m_visible.reserve(size_t(end - begin));
    for (auto it = begin; it != end; ++it)
        if (passesFilter(it->get()))
            m_visible.push_back(it->get());

    // The cursor goes to the first visible row unless keepCurrent is still among them.
    m_pos = m_visible.empty() ? -1 : 0;
    if (keepCurrent) {
        const auto found = std::find(m_visible.begin(), m_visible.end(), keepCurrent);
        if (found != m_visible.end())
            m_pos = int(found - m_visible.begin());
    }
    m_bof = true;
    m_eof = m_visible.empty();
}

// ---------------------------------------------------------------- navigation

DatasetRow* Dataset::currentRow() const
{
    if (m_state == State::Insert)
        return nullptr; // the new row lives in the edit buffer until it is posted
    if (m_pos < 0 || m_pos >= int(m_visible.size()))
        return nullptr;
    return m_visible[size_t(m_pos)];
}

int Dataset::recordCount() const { return int(m_visible.size()); }

void Dataset::first()
{
    // prepareMove posts or drops open edits here and in the details before the cursor changes; if
    // a post throws, the position stays as it was.
    prepareMove();
    const int old = m_pos;
    m_pos = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    if (old != m_pos)
        announceMove();
}

void Dataset::last()
{
    prepareMove();
    const int old = m_pos;
    // An empty list gives -1, with both bof and eof set.
    m_pos = int(m_visible.size()) - 1;
    m_eof = true;
    m_bof = m_visible.empty();
    if (old != m_pos)
        announceMove();
}

void Dataset::next()
{
    prepareMove();
    if (m_pos + 1 < int(m_visible.size())) {
        ++m_pos;
        m_bof = false;
        m_eof = false;
        announceMove();
    } else {
        // At the last row only eof is set, and no move is announced.
        m_eof = true;
    }
}

void Dataset::prior()
{
    prepareMove();
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
        m_eof = false;
        announceMove();
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int visibleRow)
{
    // Clicking the row being inserted is not a move; without this check prepareMove would post or
    // drop the new row.
    if (m_state == State::Insert && visibleRow == m_insertAt)
        return;
    prepareMove();
    // prepareMove may have changed the visible rows (a post re-sorts them), so the index is
    // checked after it.
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()) || visibleRow == m_pos)
        return;
    m_pos = visibleRow;
    m_bof = m_eof = false;
    announceMove();
}

bool Dataset::locate(const QString& field, const QVariant& value) { return locateAt(fieldIndex(field), value); }

bool Dataset::locateAt(int f, const QVariant& value)
{
    prepareMove();
    const bool isText = m_table.fields.at(f).type == FieldType::Text;
    // Texts match without regard to case by upper-casing both sides; other types are normalised
    // first, so "42" finds the integer 42.
    const QString wanted = isText ? upper(value.toString()) : QString();
    QVariant typed;
    if (!isText) {
        try {
            typed = normalise(value, m_table.fields.at(f));
        } catch (const std::invalid_argument&) {
            // A value that cannot be of the field's type matches no row.
            return false;
        }
    }
    for (size_t i = 0; i < m_visible.size(); ++i) {
        const DatasetRow* row = m_visible[i];
        const QVariant v = isText ? QVariant() : row->value(f);
        const bool equal =
            isText ? upper(row->text(f)) == wanted : (v.isNull() == typed.isNull() && compareValues(f, v, typed) == 0);
        // The first match in visible order wins, and the cursor moves only when it lands
        // elsewhere.
        if (equal) {
            if (int(i) != m_pos) {
                m_pos = int(i);
                m_bof = m_eof = false;
                announceMove();
            }
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- field access

QVariant Dataset::value(int field) const
{
    // While editing, reads come from the buffer, so callbacks see values not yet posted.
    if (isEditing())
        return m_buffer.at(field);
    const DatasetRow* row = currentRow();
    return row ? row->value(field) : QVariant(); // an empty table reads as empty fields
}
QVariant Dataset::value(const QString& field) const { return value(fieldIndex(field)); }

Record Dataset::current() const
{
    if (isEditing())
        return Record(*this, m_buffer);
    return Record(*this, currentRow());
}
QString Dataset::text(const QString& field) const { return current().text(field); }
qint32 Dataset::integer(const QString& field) const { return current().integer(field); }
double Dataset::real(const QString& field) const { return value(field).toDouble(); }
Money Dataset::money(const QString& field) const { return Money::fromUnits(value(field).toLongLong()); }
DateTime Dataset::dateTime(const QString& field) const { return current().dateTime(field); }
bool Dataset::boolean(const QString& field) const { return value(field).toBool(); }
QByteArray Dataset::bytes(const QString& field) const { return value(field).toByteArray(); }
bool Dataset::isNull(const QString& field) const { return value(field).isNull(); }
QString Dataset::text(const FieldKey& field) const { return current().text(field); }
qint32 Dataset::integer(const FieldKey& field) const { return current().integer(field); }
DateTime Dataset::dateTime(const FieldKey& field) const { return current().dateTime(field); }

void Dataset::setValue(int field, const QVariant& value)
{
    requireEditing();
    const FieldDef& def = m_table.fields.at(field);
    if (def.type == FieldType::AutoInc)
        throw std::logic_error(("Field '" + def.name + "' cannot be modified").toStdString());
    QVariant v = normalise(value, def);
    // The width limit counts QString characters of the normalised value.
    if (def.type == FieldType::Text && v.toString().size() > def.width)
        throw std::invalid_argument(
            QStringLiteral("Field '%1' takes at most %2 characters").arg(def.name).arg(def.width).toStdString());
    // Both the value and its nullness must match for a no-op; an unchanged value leaves
    // m_bufferModified as it was.
    if (m_buffer[field] == v && m_buffer[field].isNull() == v.isNull())
        return;
    m_buffer[field] = std::move(v);
    m_bufferModified = true;
    // Only the edited row is repainted: the insert slot while inserting, otherwise the current
    // row.
    announceRow(m_state == State::Insert ? m_insertAt : m_pos);
}
void Dataset::setValue(const QString& field, const QVariant& value) { setValue(fieldIndex(field), value); }
void Dataset::setText(const QString& field, const QString& value) { setValue(field, value); }
void Dataset::setInteger(const QString& field, qint32 value) { setValue(field, value); }
void Dataset::setReal(const QString& field, double value) { setValue(field, value); }
void Dataset::setMoney(const QString& field, Money value) { setValue(field, qlonglong(value.units())); }
void Dataset::setDateTime(const QString& field, const DateTime& value) { setValue(field, value.toVariant()); }
void Dataset::setBoolean(const QString& field, bool value) { setValue(field, value); }
void Dataset::setBytes(const QString& field, const QByteArray& value) { setValue(field, value); }
void Dataset::clearField(const QString& field) { setValue(field, QVariant()); }

void Dataset::requireEditing() const
{
    if (!isEditing())
        throw std::logic_error(("Dataset " + m_table.objectName + " is not in edit or insert mode").toStdString());
}

void Dataset::requireRow() const
{
    if (m_state == State::Inactive)
        throw std::logic_error(
            ("Cannot perform this operation on a closed dataset " + m_table.objectName).toStdString());
    if (!currentRow())
        throw std::runtime_error("Cannot perform this operation on an empty dataset");
}

// ---------------------------------------------------------------- visible rows

int Dataset::visibleRowCount() const { return int(m_visible.size()) + (m_state == State::Insert ? 1 : 0); }

QVariant Dataset::visibleValue(int visibleRow, int field) const
{
    if (m_state == State::Insert) {
        if (visibleRow == m_insertAt)
            return m_buffer.at(field);
        // Rows after the insert slot shift down by one: with m_insertAt 2, visible row 3 reads
        // m_visible[2].
        if (visibleRow > m_insertAt)
            --visibleRow;
    } else if (m_state == State::Edit && visibleRow == m_pos) {
        return m_buffer.at(field);
    }
    if (visibleRow < 0 || visibleRow >= int(m_visible.size()))
        return QVariant();
    return m_visible[size_t(visibleRow)]->value(field);
}

Record Dataset::visibleRecord(int visibleRow) const
{
    if ((m_state == State::Insert && visibleRow == m_insertAt) || (m_state == State::Edit && visibleRow == m_pos))
        return Record(*this, m_buffer);
    int i = visibleRow;
    if (m_state == State::Insert && visibleRow > m_insertAt)
        --i;
    if (i < 0 || i >= int(m_visible.size()))
        return Record(*this, static_cast<const DatasetRow*>(nullptr));
    return Record(*this, m_visible[size_t(i)]);
}

// ---------------------------------------------------------------- editing

void Dataset::edit()
{
    if (isEditing())
        return;
    requireRow();
    const DatasetRow* row = currentRow();
    // The buffer starts as a copy of every field of the current row.
    m_buffer = QVector<QVariant>(m_table.fields.size());
    for (int i = 0; i < m_buffer.size(); ++i)
        m_buffer[i] = row->value(i);
    m_bufferModified = false;
    setState(State::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::append() { startNew(true); }
void Dataset::insert() { startNew(false); }

void Dataset::startNew(bool atEnd)
{
    if (m_state == State::Inactive)
        throw std::logic_error(("Cannot insert into a closed dataset " + m_table.objectName).toStdString());
    // A detail needs a master key before anything changes.
    requireMasterKey();
    prepareMove();
    m_buffer = QVector<QVariant>(m_table.fields.size());
    if (m_master)
        m_buffer[m_linkField] = masterKey();
    m_bufferModified = false;
    m_posBeforeNew = m_pos;
    // insert() opens the slot at the cursor, append() or an empty list at the end; the row's final
    // place is decided by post.
    m_insertAt = atEnd || m_pos < 0 ? int(m_visible.size()) : m_pos;
    m_pos = m_insertAt;
    m_bof = m_eof = false;
    m_state = State::Insert;
    emit stateChanged();
    // A reset, because a row appears among the visible ones.
    announceReset();
    if (onNewRecord) {
        onNewRecord(*this);
        // Values set by the new-record event do not count as the user's changes.
        m_bufferModified = false;
    }
}

RowPtr Dataset::rowFromBuffer(DatasetRow::Status status)
{
    m_builder.clear();
    for (int i = 0; i < m_buffer.size(); ++i)
        m_builder.setValue(i, m_buffer[i]);
    return m_builder.build(status);
}

std::vector<RowPtr>::iterator Dataset::findRow(const DatasetRow* row)
{
    if (!m_sortFields.isEmpty()) {
        // The rows are in sort order: the row is among those that sort equal to it.
        auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                   [this](const RowPtr& a, const DatasetRow* b) { return lessThan(a.get(), b); });
        for (; it != m_rows.end() && !lessThan(row, it->get()); ++it)
            if (it->get() == row)
                return it;
    }
    return std::find_if(m_rows.begin(), m_rows.end(), [row](const RowPtr& r) { return r.get() == row; });
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // A detail row always belongs to a master row: one without it could never be shown again.
    if (m_master && m_buffer.at(m_linkField).isNull())
        throw std::runtime_error(QStringLiteral("A record of %1 must belong to a record of %2.")
                                     .arg(m_table.name, m_master->table().name)
                                     .toStdString());
    // Details post first; if one throws, this row stays in edit with its buffer.
    settleDetails();
    if (beforePost)
        beforePost(*this);
    DatasetRow* row = nullptr;
    if (m_state == State::Edit) {
        DatasetRow* old = currentRow();
        const auto index = findRow(old) - m_rows.begin();
        // The old row object is taken out of m_rows but kept alive until it becomes the loaded
        // copy or goes out of scope.
        RowPtr previous = std::move(m_rows[size_t(index)]);
        const bool inserted = old->status() == DatasetRow::Status::Inserted;
        // A row not yet written stays Inserted so that it is written as an insert; any other
        // becomes Modified.
        RowPtr fresh = rowFromBuffer(inserted ? DatasetRow::Status::Inserted : DatasetRow::Status::Modified);
        row = fresh.get();
        // The loaded copy stays with the row until it is written.
        if (old->status() == DatasetRow::Status::Unchanged) {
            // On the first edit since loading, the previous object is kept as the values the write
            // compares against; on a later edit the existing entry is re-keyed to the new object
            // and the intermediate version is freed.
            m_loaded.emplace(row, std::move(previous));
            m_changed.push_back(row);
        } else {
            if (!inserted) {
                auto node = m_loaded.extract(old);
                node.key() = row;
                m_loaded.insert(std::move(node));
            }
            // The new pointer takes the old one's place in m_changed, which keeps its order.
            std::replace(m_changed.begin(), m_changed.end(), old, row);
        }
        // A changed sort field moves the row to its place; without a sort order it stays put.
        const size_t at = size_t(index);
        // The row stays when it still sorts between its neighbours: a name changed from "B" to "C"
        // between "A" and "D" keeps its slot.
        const bool stays = m_sortFields.isEmpty()
            || ((at == 0 || !lessThan(row, m_rows[at - 1].get()))
                && (at + 1 >= m_rows.size() || !lessThan(m_rows[at + 1].get(), row)));
        if (stays) {
            m_rows[at] = std::move(fresh);
        } else {
            m_rows.erase(m_rows.begin() + index);
            const auto place =
                std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                 [this](const DatasetRow* a, const RowPtr& b) { return lessThan(a, b.get()); });
            m_rows.insert(place, std::move(fresh));
        }
    } else {
        RowPtr fresh = rowFromBuffer(DatasetRow::Status::Inserted);
        row = fresh.get();
        m_changed.push_back(row);
        auto place = m_sortFields.isEmpty()
            ? m_rows.end()
            : std::upper_bound(m_rows.begin(), m_rows.end(), row,
                               [this](const DatasetRow* a, const RowPtr& b) { return lessThan(a, b.get()); });
        m_rows.insert(place, std::move(fresh));
    }
    m_buffer.clear();
    m_bufferModified = false;
    m_state = State::Browse;
    // rebuildVisible keeps the posted row current when the filter and the master range still show
    // it.
    rebuildVisible(row);
    emit stateChanged();
    announceReset();
    followDetails();
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_bufferModified = false;
    m_state = State::Browse;
    if (inserting) {
        // Back to the row that was current before the new one was started.
        m_pos = std::min(m_posBeforeNew, int(m_visible.size()) - 1);
        m_bof = m_eof = m_visible.empty();
    }
    emit stateChanged();
    announceReset();
    followDetails();
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // A buffer touched only by onNewRecord counts as unchanged and is dropped.
    if (m_bufferModified)
        post();
    else
        cancel();
}

void Dataset::remove()
{
    if (m_state == State::Insert) {
        // While inserting, deleting means dropping the new row.
        cancel();
        return;
    }
    requireRow();
    prepareMove();
    if (beforeDelete)
        beforeDelete(*this);
    DatasetRow* row = currentRow();
    const int oldPos = m_pos;
    auto it = findRow(row);
    RowPtr owned = std::move(*it);
    m_rows.erase(it);
    std::erase(m_changed, row);
    // A row inserted but never written simply disappears; others wait in m_deleted for the write.
    if (owned->status() != DatasetRow::Status::Inserted)
        m_deleted.push_back(std::move(owned)); // a changed one keeps its loaded copy for the write
    // m_visible is patched in place instead of being rebuilt.
    m_visible.erase(m_visible.begin() + oldPos);
    // The neighbour that took the deleted row's place becomes current.
    m_pos = m_visible.empty() ? -1 : std::min(oldPos, int(m_visible.size()) - 1);
    m_bof = m_eof = m_visible.empty();
    announceReset();
    followDetails();
    if (afterDelete)
        afterDelete(*this);
}

// ---------------------------------------------------------------- held edits

bool Dataset::hasHeldEdits() const { return !m_deleted.empty() || !m_changed.empty(); }

std::vector<Dataset::HeldEdit> Dataset::heldEdits() const
{
    const auto loadedCopy = [this](const DatasetRow* row) -> const DatasetRow* {
        const auto it = m_loaded.find(row);
        // A row never edited is its own loaded copy; a modified one returns the copy taken at its
        // first post.
        return it == m_loaded.end() ? row : it->second.get();
    };
    std::vector<HeldEdit> edits;
    // Deletes come first, then updates, then inserts, each group in the order it was held.
    for (const RowPtr& row : m_deleted)
        edits.push_back({HeldEdit::Kind::Delete, row.get(), loadedCopy(row.get())});
    for (DatasetRow* row : m_changed)
        if (row->status() == DatasetRow::Status::Modified)
            edits.push_back({HeldEdit::Kind::Update, row, loadedCopy(row)});
    for (DatasetRow* row : m_changed)
        if (row->status() == DatasetRow::Status::Inserted)
            edits.push_back({HeldEdit::Kind::Insert, row, nullptr});
    return edits;
}

void Dataset::acceptHeldEdits(const std::vector<std::pair<DatasetRow*, QVariant>>& assignedKeys)
{
    for (const auto& [row, value] : assignedKeys)
        if (m_autoIncField >= 0)
            row->setInt32(m_autoIncField, value.toInt());
    // m_changed holds the modified and inserted rows: all become Unchanged, and the loaded copies
    // are freed.
    for (DatasetRow* row : m_changed)
        row->setStatus(DatasetRow::Status::Unchanged);
    m_changed.clear();
    m_loaded.clear();
    m_deleted.clear();
    // A new master row that just got its key is now followed by its details.
    announceReset();
    followDetails();
}

void Dataset::forgetChange(const DatasetRow* row)
{
    std::erase(m_changed, row);
    m_loaded.erase(row);
}

void Dataset::cancelCurrentHeldEdit()
{
    // Any open edit is settled first, so the current row is a posted one.
    checkBrowseMode();
    DatasetRow* row = currentRow();
    if (!row || row->status() == DatasetRow::Status::Unchanged)
        return;
    const int oldPos = m_pos;
    const auto it = findRow(row);
    if (row->status() == DatasetRow::Status::Inserted) {
        forgetChange(row);
        m_rows.erase(it);
        rebuildVisible(nullptr);
        if (!m_visible.empty())
            m_pos = std::min(oldPos, int(m_visible.size()) - 1);
    } else {
        auto node = m_loaded.extract(row);
        RowPtr loaded = std::move(node.mapped());
        const DatasetRow* restored = loaded.get();
        forgetChange(row);
        *it = std::move(loaded);
        sortRows();
        rebuildVisible(restored);
    }
    announceReset();
    followDetails();
}

void Dataset::cancelAllHeldEdits()
{
    if (isEditing())
        cancel();
    const DatasetRow* keep = currentRow();
    // Inserted rows vanish, deleted ones come back, and modified ones are swapped for their loaded
    // copies; a deleted modified row still has its m_loaded entry, so it is restored too.
    std::erase_if(m_rows, [](const RowPtr& r) { return r->status() == DatasetRow::Status::Inserted; });
    for (RowPtr& row : m_deleted)
        m_rows.push_back(std::move(row));
    m_deleted.clear();
    for (RowPtr& row : m_rows) {
        if (row->status() == DatasetRow::Status::Unchanged)
            continue;
        const auto loaded = m_loaded.find(row.get());
        if (loaded != m_loaded.end()) {
            if (keep == row.get())
                keep = loaded->second.get();
            row = std::move(loaded->second);
        }
        row->setStatus(DatasetRow::Status::Unchanged);
    }
    m_loaded.clear();
    m_changed.clear();
    sortRows();
    const bool stillThere =
        std::any_of(m_rows.begin(), m_rows.end(), [keep](const RowPtr& r) { return r.get() == keep; });
    // The cursor returns to the kept row when it still exists, otherwise to the first visible row.
    rebuildVisible(stillThere ? keep : nullptr);
    announceReset();
    followDetails();
}

// ---------------------------------------------------------------- filter

void Dataset::setFiltered(bool on)
{
    prepareMove();
    m_filtered = on;
    refilter();
}

void Dataset::refilter()
{
    prepareMove();
    if (m_state == State::Inactive)
        return;
    // rebuildVisible keeps the current row when the new filter still shows it.
    rebuildVisible(currentRow());
    announceReset();
    followDetails();
}

// ---------------------------------------------------------------- master-detail

void Dataset::setMaster(Dataset* master, const QString& linkField, const QString& masterField)
{
    if (m_master) {
        auto& d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    m_master = master;
    m_linkField = fieldIndex(linkField);
    m_masterField = master ? master->fieldIndex(masterField) : -1;
    // Detail rows must be sorted by the link field first so rebuildVisible can find one master's
    // rows by binary search.
    if (m_sortFields.isEmpty() || m_sortFields.first() != m_linkField)
        throw std::logic_error("A detail table must be sorted by its link field first");
    if (master)
        master->m_details.push_back(this);
    // An open detail switches at once to the rows of the master's current row.
    if (m_state != State::Inactive)
        masterMoved();
}

void Dataset::masterMoved()
{
    if (m_state == State::Inactive)
        return;
    // An open edit here is posted or dropped before the visible rows change.
    checkBrowseMode();
    rebuildVisible(nullptr);
    announceReset();
    followDetails();
}

QVariant Dataset::masterKey() const
{
    // A master being inserted has no key yet, so no detail can belong to it.
    if (!m_master || m_master->m_state == State::Inactive || m_master->m_state == State::Insert)
        return QVariant();
    const DatasetRow* row = m_master->currentRow();
    return row ? row->value(m_masterField) : QVariant();
}

bool Dataset::canInsert() const { return isActive() && (!m_master || !masterKey().isNull()); }

void Dataset::requireMasterKey() const
{
    if (m_master && masterKey().isNull())
        throw std::runtime_error(QStringLiteral("There is no current record of %1 for a new record of %2.")
                                     .arg(m_master->table().name, m_table.name)
                                     .toStdString());
}

void Dataset::settleDetails()
{
    // Every detail row still being edited is posted (or dropped when unchanged)
    // before the master changes anything. A detail that refuses to post stops
    // the move here, with the master and every detail as they were: a move is
    // all or nothing.
    for (Dataset* detail : m_details) {
        // Depth first: a grandchild settles before its parent detail posts.
        detail->settleDetails();
        detail->checkBrowseMode();
    }
}

void Dataset::prepareMove()
{
    // Details settle before this dataset's own buffer, so a refused detail post stops the move
    // before this dataset's edit is touched.
    settleDetails();
    checkBrowseMode();
}

void Dataset::followDetails()
{
    // Details follow the master at once, even while its controls are disabled:
    // a scan over the vehicles reads each vehicle's rows as it passes.
    for (Dataset* detail : m_details)
        detail->masterMoved();
}

// ---------------------------------------------------------------- notification

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void Dataset::announceReset()
{
    // While controls are disabled, every notification collapses into one pending reset, which
    // enableControls sends.
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit rowsReset();
    emit currentChanged();
    emit dataChanged();
}

void Dataset::announceMove()
{
    // Details follow the move even while controls are disabled.
    followDetails();
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit currentChanged();
    emit dataChanged();
}

void Dataset::announceRow(int visibleRow)
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit rowChanged(visibleRow);
    emit dataChanged();
}

void Dataset::disableControls() { ++m_disableCount; }

void Dataset::enableControls()
{
    // Extra enables are ignored; disable and enable nest by count, and only the outermost enable
    // sends the pending reset.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit rowsReset();
        emit currentChanged();
        emit dataChanged();
    }
}
