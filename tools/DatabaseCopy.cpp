/*
 * Copies every schema table from a source database, file or server, into a newly created one. run
 * opens the source, refuses an existing target file and creates the target. For each table it
 * reads all source rows, inserts them in batches of 1000, then reads the table back and compares
 * it by key. Any DatabaseError during the copy removes the target and returns 1; on success it
 * prints per-table row counts and a total, with optional progress lines on err.
 */
#include "tools/DatabaseCopy.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/DatabaseFile.h"
#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace DatabaseCopy {

namespace {

// E.g. 2500 rows go in as 1000, 1000 and 500.
constexpr int RowsPerStep = 1000;

// A relative file name becomes absolute against the working directory; a server location passes
// through unchanged.
QString located(const QString& location)
{
    return DatabaseFile::isServer(location) ? location : QDir::current().absoluteFilePath(location);
}

// Rows by key, to compare a table of one engine with the same table of another
// whatever order each returns equal sort values in.
QHash<QString, QVector<QVariant>> byKey(const TableDef& table, const std::vector<QVector<QVariant>>& rows)
{
    // Each row is filed under its key field's value as text.
    const int key = table.fieldIndex(table.keyField);
    QHash<QString, QVector<QVariant>> out;
    out.reserve(int(rows.size()));
    for (const QVector<QVariant>& row : rows)
        out.insert(row.at(key).toString(), row);
    return out;
}

// A table's rows as values, the form insertRows takes.
std::vector<QVector<QVariant>> valuesOf(const TableDef& table, const RowList& rows)
{
    std::vector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (const RowPtr& row : rows) {
        // One value per schema field, taken by position.
        QVector<QVariant> values(table.fields.size());
        for (int i = 0; i < values.size(); ++i)
            values[i] = row->value(i);
        out.push_back(std::move(values));
    }
    return out;
}

} // namespace

int run(const QString& source, const QString& target, QTextStream& out, QTextStream& err, bool showProgress)
{
    const QString sourceName = DatabaseFile::shownName(source);
    const QString targetName = DatabaseFile::shownName(target);
    // Prints the prefixed message, flushes at once and yields exit code 1.
    auto fail = [&err](const QString& text) {
        err << "motrino-db: " << text << "\n";
        err.flush();
        return 1;
    };

    Connection from(located(source));
    try {
        from.open();
    } catch (const DatabaseError& e) {
        return fail(QStringLiteral("cannot open %1: %2").arg(sourceName, e.text()));
    }
    // The existence check applies only to files; a server target goes straight to create.
    if (!DatabaseFile::isServer(target) && QFileInfo::exists(target))
        return fail(QStringLiteral("%1 already exists; copy writes a new database only.").arg(targetName));
    QString error;
    if (!DatabaseFile::create(located(target), &error))
        return fail(QStringLiteral("cannot create %1: %2").arg(targetName, error));

    QList<QPair<QString, qsizetype>> copied;
    try {
        Connection to(located(target));
        to.open();
        for (const TableDef& table : Schema::tables()) {
            const std::vector<QVector<QVariant>> rows = valuesOf(table, from.session().readTable(table));
            for (size_t done = 0; done < rows.size(); done += RowsPerStep) {
                const size_t end = std::min(rows.size(), done + RowsPerStep);
                // Inserts rows [done, end), so the last batch may be shorter than RowsPerStep.
                to.session().insertRows(table, std::vector<QVector<QVariant>>(rows.begin() + done, rows.begin() + end));
                if (showProgress) {
                    // Carriage return followed by the erase-line sequence redraws the progress
                    // line in place instead of adding a new one.
                    err << "\r\x1b[K" << table.name << ": " << end << " of " << rows.size() << " rows";
                    err.flush();
                }
            }
            // Read back and compared value by value: the copy is the same database, not merely as many rows.
            const auto written = byKey(table, valuesOf(table, to.session().readTable(table)));
            if (written != byKey(table, rows))
                throw DatabaseError(DatabaseError::Kind::Other,
                                    QStringLiteral("table %1 reads back differently from the source").arg(table.name));
            copied << qMakePair(table.name, qsizetype(rows.size()));
        }
        to.close();
    } catch (const DatabaseError& e) {
        if (showProgress)
            err << "\r\x1b[K";
        // The partly written target is removed, so a failed copy leaves nothing behind.
        DatabaseFile::remove(located(target));
        return fail(QStringLiteral("copy failed, nothing was kept in %1: %2").arg(targetName, e.text()));
    }
    if (showProgress) {
        err << "\r\x1b[K";
        err.flush();
    }
    out << "Copied " << sourceName << " to " << targetName << ":\n";
    qsizetype total = 0;
    for (const auto& [name, count] : copied) {
        // Names are left-aligned in 16 columns and counts right-aligned in 8; resetting the width
        // to 0 keeps the other text unpadded.
        out << "  " << qSetFieldWidth(16) << Qt::left << name << qSetFieldWidth(0) << qSetFieldWidth(8) << Qt::right
            << count << qSetFieldWidth(0) << " rows\n";
        total += count;
    }
    out << "  " << qSetFieldWidth(16) << Qt::left << "total" << qSetFieldWidth(0) << qSetFieldWidth(8) << Qt::right
        << total << qSetFieldWidth(0) << " rows, every value read back identical\n";
    return 0;
}

} // namespace DatabaseCopy
