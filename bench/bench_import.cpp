// Import of an office's Jet 4 file against a plain scan of the same rows with
// mdbtools' library, measured side by side in one run. The fixture is read
// COPIES times and written as one large database (keys shifted per copy), so
// the figure is that of importing a file COPIES times the fixture's size.

#include "BenchFleet.h"
#include "data/Connection.h"
#include "data/DatabaseFile.h"
#include "data/Schema.h"
#include "tools/import/LegacyImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include <glib.h>
#include <mdbtools.h>

namespace {

// Every row of the ten tables, every column bound, as the library's own tools read them.
qint64 plainScan(const QString& path, std::vector<char>& buffers)
{
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    mdb_read_catalog(mdb, MDB_TABLE);
    qint64 rows = 0;
    for (const TableDef& def : Schema::tables()) {
        MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>(def.name.toUtf8().constData()), MDB_TABLE);
        mdb_read_columns(table);
        std::vector<int> lengths(table->num_cols);
        for (unsigned i = 0; i < table->num_cols; ++i)
            mdb_bind_column(table, int(i) + 1, &buffers[i * MDB_BIND_SIZE], &lengths[i]);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table))
            ++rows;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return rows;
}

// Gives copy n keys of its own, so that every copy's rows can live in one database.
void shiftKeys(LegacyImport::Legacy& legacy, int n)
{
    for (LegacyImport::TableResult& t : legacy.tables) {
        for (LegacyRow& row : t.rows) {
            for (int i = 0; i < t.table->fields.size(); ++i) {
                const FieldDef& f = t.table->fields[i];
                LegacyValue& v = row[std::size_t(i)];
                if (v.isNull())
                    continue;
                if (f.type == FieldType::AutoInc || f.name == QLatin1String("IDVozilo"))
                    v.integer += qint64(n) * 100000;
                else if (f.name == QLatin1String("KorisnikX"))
                    v.text += QStringLiteral(" %1").arg(n);
            }
        }
    }
}

// Reading and writing are timed apart as well, to show where an import spends its time.
double readingMs = 0, writingMs = 0;

qint64 import(const QString& legacy, const QString& target, int copies)
{
    QElapsedTimer clock;
    clock.start();
    LegacyImport::Legacy all;
    for (int n = 0; n < copies; ++n) {
        LegacyImport::Legacy one = LegacyImport::read(legacy);
        shiftKeys(one, n);
        if (n == 0) {
            all = std::move(one);
            continue;
        }
        for (int t = 0; t < all.tables.size(); ++t)
            for (LegacyRow& row : one.tables[t].rows)
                all.tables[t].rows.push_back(std::move(row));
    }
    const double read = double(clock.nsecsElapsed()) / 1e6;
    QFile::remove(target);
    QString error;
    DatabaseFile::create(target, &error);
    Connection connection(target);
    connection.open();
    LegacyImport::write(connection.session(), all);
    connection.close();
    const double total = double(clock.nsecsElapsed()) / 1e6;
    if (readingMs == 0 || total < readingMs + writingMs) {
        readingMs = read;
        writingMs = total - read;
    }
    qint64 rows = 0;
    for (const LegacyImport::TableResult& t : all.tables)
        rows += qint64(t.rows.size());
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString fixture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LEGACY_FIXTURE);
    const int copies = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 200;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("garvik.dbfx"));

    qint64 scanned = 0, imported = 0;
    std::vector<char> buffers(MDB_MAX_COLS * MDB_BIND_SIZE);
    // Both sides in turns, the best of each: a shared machine disturbs them alike.
    double scanMs = 0, importMs = 0;
    for (int round = 0; round < 4; ++round) {
        const double scan = bestOfMs(1, [&] {
            scanned = 0;
            for (int n = 0; n < copies; ++n)
                scanned += plainScan(fixture, buffers);
        });
        const double imp = bestOfMs(1, [&] { imported = import(fixture, target, copies); });
        scanMs = round == 0 ? scan : std::min(scanMs, scan);
        importMs = round == 0 ? imp : std::min(importMs, imp);
    }

    out << "Rows: " << imported << " imported, " << scanned << " scanned (" << copies << " copies of " << fixture
        << ")\n";
    out << QStringLiteral("plain libmdb scan: %1 ms, %2 rows/s\n")
               .arg(scanMs, 0, 'f', 1)
               .arg(scanned / (scanMs / 1000.0), 0, 'f', 0);
    out << QStringLiteral("import:            %1 ms, %2 rows/s\n")
               .arg(importMs, 0, 'f', 1)
               .arg(imported / (importMs / 1000.0), 0, 'f', 0);
    out << QStringLiteral("  of which reading %1 ms, writing %2 ms\n")
               .arg(readingMs, 0, 'f', 1)
               .arg(writingMs, 0, 'f', 1);
    out << QStringLiteral("import / scan: %1x (goal: at most 2x)\n").arg(importMs / scanMs, 0, 'f', 2);
    return imported == scanned ? 0 : 1;
}
