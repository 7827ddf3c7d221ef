#pragma once

#include <QString>

#include <array>

namespace Schema {
// How many tables the schema describes (Schema::tables()).
inline constexpr int TableCount = 10;
} // namespace Schema

// A field of the schema named at compile time. The keys themselves are
// generated from the schema when the program is built (data/Fields.h), one
// per table and field: Fields::Gume::Montaza_KM. A key knows the field's
// column in every schema table that has a field of that name, so a table
// object of the schema finds the column without looking the name up, and a
// misspelt key does not compile.
struct FieldKey {
    using Columns = std::array<qint8, Schema::TableCount>;
    static constexpr Columns NoColumns = [] {
        Columns none{};
        none.fill(-1);
        return none;
    }();

    const char* name = ""; // as in the database file; a key made empty names no field
    // The field's column in each schema table, in the order of Schema::tables(); -1 where it has none.
    Columns columns = NoColumns;

    // The name, where an interface takes a field by name.
    operator QString() const { return QString::fromLatin1(name); }
};

// One entry of Fields::all: a key and the table it was generated for.
struct TableFieldKey {
    int table; // position in Schema::tables()
    const FieldKey* key;
};
