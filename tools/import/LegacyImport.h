#pragma once

#include "tools/import/LegacyValue.h"

#include "data/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

class DatabaseSession;
class QTextStream;

// Brings an office's existing records in: reads the ten tables of a Jet 4
// database file and writes them, value for value, into a new database of ours.
namespace LegacyImport {

// A row that is not written, with the reason the user reads.
struct RefusedRow {
    QString key; // the row's ID (or account name)
    QString reason;
    LegacyRow values;
};

struct TableResult {
    const TableDef* table = nullptr;
    unsigned declaredRows = 0; // the row count in the file's table definition
    std::vector<LegacyRow> rows; // rows to write, values in the order of our fields
    std::vector<RefusedRow> refused; // rows kept out, written to the refused-rows file
    qsizetype read() const { return qsizetype(rows.size() + refused.size()); }
};

struct Legacy {
    QList<TableResult> tables; // in the order they are written: accounts, login log, vehicles, details
    QStringList notes; // what the user should know: tables and fields left out
    int bitmaps = 0; // pictures that were bitmap files already
    int unwrapped = 0; // pictures taken out of an OLE wrapper
    int keptAsStored = 0; // pictures that are neither, kept byte for byte
};

// Reads and checks the whole file; rows that cannot be written (a detail row
// of no vehicle, a value that does not fit) are set apart as refused. Throws
// ImportError with a message that names what is wrong.
// progress, when given, is told each step ("Reading Gume") as it begins.
Legacy read(const QString& legacyPath, const std::function<void(const QString& step)>& progress = {});

// The one place where a value read from the file becomes a value of ours.
QVariant toValue(const LegacyValue& value, const FieldDef& field);

// Writes the rows of every table through the session, a transaction per table.
void write(DatabaseSession& session, const Legacy& legacy);

// The whole import: a new database at targetPath, built under a temporary
// name and renamed into place only when complete; refused rows go to
// refusedRowsPath(targetPath). A PostgreSQL URL names a server database whose
// tables are created, filled and checked, and dropped again on failure.
// Throws ImportError; leaves no target on failure.
Legacy importFile(const QString& legacyPath, const QString& targetPath,
                  const std::function<void(const QString& step)>& progress = {});

// Where the rows kept out of the target are written: "<file>.refused.csv"
// beside a file, "<database name>.refused.csv" in the working directory for a server.
QString refusedRowsPath(const QString& targetPath);

// `motrino-db import LEGACY [TARGET]`: args are LEGACY and optionally TARGET.
// Prints the summary to out and errors to err; returns the exit code.
int command(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace LegacyImport
