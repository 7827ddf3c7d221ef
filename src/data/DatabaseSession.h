#pragma once

#include "data/Dataset.h"
#include "data/Schema.h"

#include <QVariant>
#include <QVector>
#include <utility>
#include <vector>

// One open database: what the table routines need of an engine. Everything
// particular to one engine lives in its implementation (SqliteSession).
// Every method throws DatabaseError.
class DatabaseSession {
public:
    virtual ~DatabaseSession() = default;

    // All rows of the table in the compact form the table object holds: an
    // engine fills one RowBuilder (RowLayout::of(table)) per row, typed by the
    // field's type, and hands the rows over in any order.
    virtual RowList readTable(const TableDef& table) = 0;

    // Writes the held edits in one transaction, all or nothing. An update or
    // delete that touches no row is a Conflict; it carries the loaded values
    // (HeldEdit::original) in its condition. Returns the keys the database
    // assigned to inserted rows.
    virtual std::vector<std::pair<DatasetRow*, QVariant>> writeBatch(const TableDef& table,
                                                                     const std::vector<Dataset::HeldEdit>& edits) = 0;

    // Adds many rows in one transaction, for tools that fill a new file.
    // A given AutoInc value is kept; an empty one is assigned by the database.
    virtual void insertRows(const TableDef& table, const std::vector<QVector<QVariant>>& rows) = 0;
};
