// Writes data/Fields.h, the compile-time keys of every field of the schema,
// from Schema::tables(). The build runs it whenever the schema changes, so the
// keys always describe the tables the program works on.

#include "data/FieldKey.h"
#include "data/Schema.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// The field's position in each table of Schema::tables(), in that order, with -1 where a table
// lacks it. For example, a field found only at index 3 of the second table gives "{-1, 3, -1, …}".
QString columnsOf(const QString& field)
{
    QStringList columns;
    for (const TableDef& table : Schema::tables())
        columns << QString::number(table.fieldIndex(field));
    return QLatin1Char('{') + columns.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void writeKey(QTextStream& out, const QString& field)
{
    // Emits one line such as `inline constexpr FieldKey Lit{"Lit", {…}};`.
    out << "inline constexpr FieldKey " << field << "{\"" << field << "\", " << columnsOf(field) << "};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        // Exit code 2 marks wrong usage; every other failure returns 1.
        return 2;
    }
    const QList<TableDef>& tables = Schema::tables();
    if (tables.size() != Schema::TableCount) {
        std::fprintf(stderr, "The schema has %d tables; Schema::TableCount says %d\n", int(tables.size()),
                     Schema::TableCount);
        return 1;
    }
    // A key is a C++ name: a field whose name is not one cannot have a key.
    const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QMap<QString, int> tablesHaving;
    for (const TableDef& table : tables)
        for (const FieldDef& field : table.fields) {
            // Table names are checked as well, because each one becomes a namespace in the output.
            if (!identifier.match(field.name).hasMatch() || !identifier.match(table.name).hasMatch()) {
                std::fprintf(stderr, "%s.%s is no C++ name\n", qPrintable(table.name), qPrintable(field.name));
                return 1;
            }
            // Counts how many tables list each field name; Shared keys are written only for names
            // counted more than once.
            ++tablesHaving[field.name];
        }

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves the previous header in place.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Generated from Schema::tables() when the program is built; edit the schema, not this file.\n"
           "#pragma once\n\n#include \"data/FieldKey.h\"\n\n#include <array>\n\nnamespace Fields {\n";
    int count = 0;
    for (const TableDef& table : tables) {
        out << "\nnamespace " << table.name << " {\n";
        for (const FieldDef& field : table.fields)
            writeKey(out, field.name);
        out << "} // namespace " << table.name << "\n";
        count += int(table.fields.size());
    }
    out << "\n// The fields that several tables have, for code that works on any of them.\nnamespace Shared {\n";
    // QMap iterates in key order, so the Shared keys come out sorted by name and the output is the
    // same on every run.
    for (auto it = tablesHaving.cbegin(); it != tablesHaving.cend(); ++it)
        if (it.value() > 1)
            writeKey(out, it.key());
    out << "} // namespace Shared\n";
    out << "\n// Every table's keys, in the order of Schema::tables() and of each table's fields.\n"
        << "inline constexpr std::array<TableFieldKey, " << count << "> all = {{\n";
    for (int t = 0; t < tables.size(); ++t)
        for (const FieldDef& field : tables[t].fields)
            out << "    {" << t << ", &" << tables[t].name << "::" << field.name << "},\n";
    out << "}};\n\n} // namespace Fields\n";
    out.flush();
    // Commit fails if any write failed, and the run then exits with 1.
    return file.commit() ? 0 : 1;
}
