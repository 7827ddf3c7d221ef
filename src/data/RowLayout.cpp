/*
 * Works out, for a table's field types, the byte offset of each field's slot in a compact row and
 * the chain of variable-length fields. It keeps one layout per table name and type sequence behind
 * a mutex, so callers may hold the returned reference.
 */
#include "data/RowLayout.h"

#include <QMutex>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

int slotWidth(FieldType type)
{
    switch (type) {
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::DateTime:
        return 8;
    default:
        return 4;
    }
}

} // namespace

RowLayout::RowLayout(const TableDef& table)
{
    const int n = int(table.fields.size());
    if (n > MaxFields)
        throw std::logic_error(("Table " + table.name + " has more fields than a row can hold").toStdString());
    m_types.reserve(size_t(n));
    for (const FieldDef& f : table.fields)
        m_types.push_back(f.type);
    m_slots.assign(size_t(n), 0);
    m_previousVariable.assign(size_t(n), NotVariable);
    // Wide slots first, so that every slot is aligned to its width.
    quint32 at = HeaderSize;
    // The 24-byte header keeps 8-byte slots aligned. For fields Text, Float, Integer: Float gets
    // 24, Text 32, Integer 36, and the tail begins at 40.
    for (int width : {8, 4})
        for (int i = 0; i < n; ++i)
            if (slotWidth(m_types[size_t(i)]) == width) {
                m_slots[size_t(i)] = at;
                at += quint32(width);
            }
    m_fixedSize = at;
    // Each Text or Blob field links to the variable field before it, the first one to -1. Fixed
    // fields keep NotVariable, which isVariable tests.
    int previous = -1;
    for (int i = 0; i < n; ++i)
        if (m_types[size_t(i)] == FieldType::Text || m_types[size_t(i)] == FieldType::Blob) {
            m_previousVariable[size_t(i)] = previous;
            m_variableFields.push_back(i);
            previous = i;
        }
}

const RowLayout& RowLayout::of(const TableDef& table)
{
    static QMutex mutex;
    static std::map<QString, std::vector<std::pair<QList<FieldDef>, std::unique_ptr<RowLayout>>>> layouts;
    const QMutexLocker lock(&mutex);
    auto& candidates = layouts[table.name];
    // A cached layout is reused only when the count and every type match. Names are not compared,
    // since they do not move slots.
    for (const auto& [fields, layout] : candidates) {
        bool same = fields.size() == table.fields.size();
        for (int i = 0; same && i < fields.size(); ++i)
            same = fields[i].type == table.fields[i].type;
        if (same)
            return *layout;
    }
    // The layout lives on the heap, so references stay valid when the vector grows.
    candidates.emplace_back(table.fields, std::make_unique<RowLayout>(table));
    return *candidates.back().second;
}
