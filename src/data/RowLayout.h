#pragma once

#include "data/TableDef.h"

#include <QtGlobal>

#include <vector>

// Where each field of a table lives inside a compact row (DatasetRow): a slot
// of 8 bytes for Float, Money and DateTime, of 4 bytes for Integer, AutoInc
// and Boolean, and of 4 bytes for Text and Blob, which hold where their bytes
// end in the row's tail.
class RowLayout {
public:
    static constexpr quint32 HeaderSize = 24;
    static constexpr int MaxFields = 64;

    explicit RowLayout(const TableDef& table); // throws std::logic_error beyond MaxFields fields
    // The layout of a table, made once and kept while the program runs.
    static const RowLayout& of(const TableDef& table);

    int fieldCount() const { return int(m_types.size()); }
    FieldType type(int field) const { return m_types[size_t(field)]; }
    quint32 slot(int field) const { return m_slots[size_t(field)]; }
    bool isVariable(int field) const { return m_previousVariable[size_t(field)] != NotVariable; }
    // The variable field before this one in the tail, -1 for the first.
    int previousVariable(int field) const { return m_previousVariable[size_t(field)]; }
    const std::vector<int>& variableFields() const { return m_variableFields; }
    // Header and slots: where the tail begins.
    quint32 fixedSize() const { return m_fixedSize; }

private:
    static constexpr int NotVariable = -2;
    std::vector<FieldType> m_types;
    std::vector<quint32> m_slots;
    std::vector<int> m_previousVariable;
    std::vector<int> m_variableFields;
    quint32 m_fixedSize = HeaderSize;
};
