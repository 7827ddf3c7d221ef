#pragma once

#include "tools/import/LegacyValue.h"

#include "data/TableDef.h"

#include <QString>
#include <QStringList>
#include <map>
#include <stdexcept>
#include <vector>

// A failure of the import that the user reads as it is.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// An office's Jet 4 database file, read through mdbtools' library. Values are
// taken from the raw bytes of the rows, never from the library's text forms,
// so nothing is rounded or lost on the way.
class LegacyFile {
public:
    // Opens the file and checks that it is a Jet 4 database; throws ImportError.
    explicit LegacyFile(const QString& path);
    ~LegacyFile();
    LegacyFile(const LegacyFile&) = delete;
    LegacyFile& operator=(const LegacyFile&) = delete;

    // The user tables of the file, as named there.
    QStringList tableNames() const;

    // What keeps the file's table from being read as ours: a missing table or
    // field, or a field of another type. Empty when it can be read.
    QStringList problems(const TableDef& table) const;
    // Fields of the file's table that ours does not have (not imported).
    QStringList extraFields(const TableDef& table) const;

    struct Table {
        std::vector<LegacyRow> rows; // live rows, values in the order of our fields
        unsigned declaredRows = 0; // the row count in the table's definition
    };
    // Reads every live row once: rows marked deleted are skipped, a row moved
    // to another page is read where it now lives. Throws ImportError when the
    // file cannot be read to its end.
    Table read(const TableDef& table);

private:
    // The table's definition with its columns, read once; null when the file has no such table.
    void* definition(const QString& tableName) const;

    QString m_path;
    void* m_mdb = nullptr; // MdbHandle
    qint64 m_pages = 0;
    mutable std::map<QString, void*> m_definitions; // MdbTableDef by lower-case name
};
