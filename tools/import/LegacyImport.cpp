/*
 * Turns a Jet file into a new fleet database. read opens the file with LegacyFile, stops when any
 * schema table has problems, reads the tables in Schema order and splits their rows into written
 * and refused ones, unwrapping pictures on the way. importFile either builds a local database
 * under a hidden name beside the target and renames it only after it has been filled and checked,
 * or fills a server database and drops it again on failure. Refused rows go to a CSV file, and
 * command runs all this from the command line and prints the counts, the refusals and the notes.
 */
#include "tools/import/LegacyImport.h"

#include "data/Fields.h"
#include "tools/import/JetDecode.h"
#include "tools/import/LegacyFile.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/DatabaseFile.h"
#include "data/DateTime.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace LegacyImport {

namespace {

// The rows of every table whose masterTable is this one must link to a vehicle row that was
// already accepted, so this table has to be read before those tables.
const QString VehicleTable = QStringLiteral("Vozilo_Osnovno");

// Characters as the database counts them for a field's width: a character
// outside the Basic Multilingual Plane is one, not two.
qsizetype characters(const QString& text)
{
    // A surrogate pair counts once, and a lone surrogate also counts as one: "a" followed by one
    // emoji has size 3 but counts 2.
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString keyText(const TableDef& table, const LegacyRow& row)
{
    // The key shown for a refused row: text as it is, a number in decimal, or "(none)".
    const LegacyValue& key = row[std::size_t(table.fieldIndex(table.keyField))];
    if (key.isNull())
        return QStringLiteral("(none)");
    return key.kind == LegacyValue::Kind::Text ? key.text : QString::number(key.integer);
}

// Why a row cannot be written as it is; empty when it can.
QString refusal(const TableDef& table, const LegacyRow& row, const QSet<qint64>& vehicles)
{
    // The first problem found wins: fields are checked in field order, then the vehicle link.
    // Widths are compared in characters, not UTF-16 units.
    for (int i = 0; i < table.fields.size(); ++i) {
        const FieldDef& f = table.fields[i];
        const LegacyValue& v = row[std::size_t(i)];
        if (v.kind == LegacyValue::Kind::Invalid)
            return QStringLiteral("%1 holds %2").arg(f.name, v.text);
        if (f.type == FieldType::Text && v.kind == LegacyValue::Kind::Text && characters(v.text) > f.width)
            return QStringLiteral("%1 holds %2 characters, more than the %3 the field takes")
                .arg(f.name)
                .arg(characters(v.text))
                .arg(f.width);
    }
    if (table.masterTable == VehicleTable) {
        const LegacyValue& link = row[std::size_t(table.fieldIndex(table.linkField))];
        if (link.isNull())
            return QStringLiteral("%1 is empty: the row belongs to no vehicle").arg(table.linkField);
        // vehicles holds only the IDs of accepted vehicle rows, so a row that names a refused
        // vehicle is refused too.
        if (!vehicles.contains(link.integer))
            return QStringLiteral("%1 %2 names no vehicle").arg(table.linkField).arg(link.integer);
    }
    return QString();
}

QString moneyText(qint64 units)
{
    // Units are ten-thousandths: -12345 gives "-1.2345" and 50 gives "0.0050". The magnitude is
    // negated as unsigned, so the smallest qint64 still converts.
    const bool negative = units < 0;
    const quint64 magnitude = negative ? 0 - quint64(units) : quint64(units);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000) + u'.'
        + QString::number(magnitude % 10000).rightJustified(4, u'0');
}

QString dateTimeText(const QDate& date, int msecOfDay)
{
    // A fixed-width form down to the millisecond, e.g. 2003-04-05 06:07:08.009.
    const QTime t = QTime::fromMSecsSinceStartOfDay(msecOfDay);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year(), date.month(), date.day(), t.hour(),
                             t.minute(), t.second(), t.msec());
}

// A value as the refused-rows file shows it; an empty (NULL) value is an empty cell, empty text is "".
QString csvCell(const LegacyValue& v)
{
    // Empty text is quoted as "" so that it differs from a NULL, which is an empty cell; inner
    // quotes are doubled, so a"b becomes "a""b".
    auto quoted = [](const QString& s) {
        if (s.isEmpty() || s.contains(u',') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
            return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
        return s;
    };
    switch (v.kind) {
    case LegacyValue::Kind::Null:
        return QString();
    case LegacyValue::Kind::Text:
        return quoted(v.text);
    case LegacyValue::Kind::Integer:
    case LegacyValue::Kind::Boolean:
        return QString::number(v.integer);
    case LegacyValue::Kind::Money:
        return moneyText(v.integer);
    case LegacyValue::Kind::Float:
        // The shortest form that reads back as the same double.
        return QString::number(v.real, 'g', QLocale::FloatingPointShortest);
    case LegacyValue::Kind::DateTime:
        return dateTimeText(v.date, v.msecOfDay);
    case LegacyValue::Kind::Bytes:
        return QString::fromLatin1(v.bytes.toBase64());
    case LegacyValue::Kind::Invalid:
        return quoted(v.text);
    }
    return QString();
}

// Every refused row under one header: Table, ID, then the fields of the
// tables that have refused rows, each row filling the fields of its own table.
QByteArray refusedCsv(const Legacy& legacy)
{
    // The columns are the union of field names, in first-seen order, over the tables that have
    // refused rows. Fields::Shared::ID is left out because the ID column holds each row's key
    // text, and cells of fields a table lacks stay empty.
    QStringList columns;
    for (const TableResult& t : legacy.tables) {
        if (t.refused.empty())
            continue;
        for (const FieldDef& f : t.table->fields)
            if (f.name != Fields::Shared::ID && !columns.contains(f.name))
                columns << f.name;
    }
    QString text = QStringLiteral("Table,ID,") + columns.join(u',') + u'\n';
    for (const TableResult& t : legacy.tables) {
        for (const RefusedRow& r : t.refused) {
            QStringList cells(columns.size());
            for (int i = 0; i < t.table->fields.size(); ++i) {
                const int c = columns.indexOf(t.table->fields[i].name);
                if (c >= 0)
                    cells[c] = csvCell(r.values[std::size_t(i)]);
            }
            LegacyValue key;
            // The key is wrapped as Text so that it is quoted like any other text cell.
            key.kind = LegacyValue::Kind::Text;
            key.text = r.key;
            text += t.table->name + u',' + csvCell(key) + u',' + cells.join(u',') + u'\n';
        }
    }
    return text.toUtf8();
}

void removeDatabase(const QString& path)
{
    QFile::remove(path);
    // The journal beside the file is removed as well, so a failed import leaves no leftovers.
    QFile::remove(path + QStringLiteral("-journal"));
}

// A free name for the file being built, beside the target so that the final rename stays on one file system.
QString temporaryName(const QString& target)
{
    const QFileInfo info(target);
    // The name is hidden and carries the process ID and a counter: for fleet.dbfx in process 4321
    // it is .fleet.dbfx.import-4321-0, or -1 when that name is taken.
    for (int n = 0;; ++n) {
        const QString candidate = info.absoluteDir().filePath(
            QStringLiteral(".%1.import-%2-%3").arg(info.fileName()).arg(QCoreApplication::applicationPid()).arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

Legacy read(const QString& legacyPath, const std::function<void(const QString&)>& progress)
{
    // The file stays open only during read; the rows are moved into the returned Legacy.
    LegacyFile file(legacyPath);

    QStringList problems;
    QStringList ours;
    for (const TableDef& t : Schema::tables()) {
        problems << file.problems(t);
        ours << t.name;
    }
    const QStringList found = file.tableNames();
    // When none of our tables exist, the file is some other Jet database and is reported by its
    // tables; otherwise every problem is listed.
    if (!problems.isEmpty()) {
        bool anyOfOurs = false;
        for (const QString& name : found)
            anyOfOurs = anyOfOurs || ours.contains(name, Qt::CaseInsensitive);
        if (!anyOfOurs)
            throw ImportError(QStringLiteral("%1 is a Jet database, but not a fleet database: it holds %2.")
                                  .arg(legacyPath,
                                       found.isEmpty()
                                           ? QStringLiteral("no tables")
                                           : QStringLiteral("the tables ") + found.join(QStringLiteral(", "))));
        throw ImportError(
            QStringLiteral("%1 cannot be imported:\n  - %2").arg(legacyPath, problems.join(QStringLiteral("\n  - "))));
    }

    Legacy legacy;
    for (const QString& name : found)
        if (!ours.contains(name, Qt::CaseInsensitive))
            legacy.notes
                << QStringLiteral("The table %1 is not part of the fleet database and was left out.").arg(name);
    for (const TableDef& t : Schema::tables())
        for (const QString& field : file.extraFields(t))
            legacy.notes << QStringLiteral("The field %1.%2 is not part of the fleet database and was left out.")
                                .arg(t.name, field);

    QSet<qint64> vehicles;
    for (const TableDef& def : Schema::tables()) {
        if (progress)
            progress(QStringLiteral("Reading %1").arg(def.name));
        LegacyFile::Table table = file.read(def);
        // Any difference aborts the import, whether rows are missing or extra.
        if (table.rows.size() != table.declaredRows)
            throw ImportError(QStringLiteral("Table %1: its definition counts %2 rows, but %3 could be read. "
                                             "The file is cut off or damaged; copy it again from the share.")
                                  .arg(def.name)
                                  .arg(table.declaredRows)
                                  .arg(table.rows.size()));
        TableResult result;
        result.table = &def;
        result.declaredRows = table.declaredRows;
        result.rows.reserve(table.rows.size());
        for (LegacyRow& row : table.rows) {
            const QString why = refusal(def, row, vehicles);
            if (!why.isEmpty()) {
                // The row moves into the refused list with its values, which refusedCsv later
                // writes out.
                result.refused.push_back({keyText(def, row), why, std::move(row)});
                continue;
            }
            for (int i = 0; i < def.fields.size(); ++i) {
                LegacyValue& v = row[std::size_t(i)];
                // Only Blob fields holding bytes are converted, after the refusal check, so
                // refused rows keep their stored bytes.
                if (def.fields[i].type != FieldType::Blob || v.kind != LegacyValue::Kind::Bytes)
                    continue;
                JetDecode::PictureForm form;
                v.bytes = JetDecode::picture(v.bytes, &form);
                (form == JetDecode::PictureForm::Bitmap          ? legacy.bitmaps
                     : form == JetDecode::PictureForm::Unwrapped ? legacy.unwrapped
                                                                 : legacy.keptAsStored)++;
            }
            if (def.name == VehicleTable)
                vehicles.insert(row[std::size_t(def.fieldIndex(Fields::Vozilo_Osnovno::ID))].integer);
            result.rows.push_back(std::move(row));
        }
        legacy.tables << std::move(result);
    }
    return legacy;
}

// Accepted rows never hold Invalid, because refusal refuses them, but it maps to NULL as well.
// Integer and AutoInc fields get int, other integer values qlonglong, and Money stays the raw
// unscaled integer.
QVariant toValue(const LegacyValue& value, const FieldDef& field)
{
    switch (value.kind) {
    case LegacyValue::Kind::Null:
    case LegacyValue::Kind::Invalid:
        return QVariant();
    case LegacyValue::Kind::Text:
        return value.text;
    case LegacyValue::Kind::Integer:
        return field.type == FieldType::Integer || field.type == FieldType::AutoInc
            ? QVariant(int(value.integer))
            : QVariant(qlonglong(value.integer));
    case LegacyValue::Kind::Money:
        return qlonglong(value.integer);
    case LegacyValue::Kind::Boolean:
        return value.integer != 0;
    case LegacyValue::Kind::Float:
        return value.real;
    case LegacyValue::Kind::DateTime:
        return DateTime::fromDate(value.date, QTime::fromMSecsSinceStartOfDay(value.msecOfDay)).toVariant();
    case LegacyValue::Kind::Bytes:
        return value.bytes;
    }
    return QVariant();
}

void write(DatabaseSession& session, const Legacy& legacy)
{
    // One insertRows call per table, in the order in which read produced them.
    for (const TableResult& t : legacy.tables) {
        std::vector<QVector<QVariant>> rows;
        rows.reserve(t.rows.size());
        const int n = int(t.table->fields.size());
        for (const LegacyRow& row : t.rows) {
            QVector<QVariant> values(n);
            for (int i = 0; i < n; ++i)
                values[i] = toValue(row[std::size_t(i)], t.table->fields[i]);
            rows.push_back(std::move(values));
        }
        session.insertRows(*t.table, rows);
    }
}

QString refusedRowsPath(const QString& targetPath)
{
    // A local target gets the CSV beside it. For a server, a URL path ending in /fleet gives
    // fleet.refused.csv in the working directory, and an empty last segment gives
    // import.refused.csv.
    if (!DatabaseFile::isServer(targetPath))
        return targetPath + QStringLiteral(".refused.csv");
    // A server database has no folder: its refused rows go to the working directory, named after it.
    const QString name = QUrl(targetPath).path().section(u'/', -1);
    return (name.isEmpty() ? QStringLiteral("import") : name) + QStringLiteral(".refused.csv");
}

namespace {

bool anyRefused(const Legacy& legacy)
{
    for (const TableResult& t : legacy.tables)
        if (!t.refused.empty())
            return true;
    return false;
}

void writeRefused(const Legacy& legacy, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failure at
    // any step throws.
    QSaveFile csv(path);
    if (!csv.open(QIODevice::WriteOnly) || csv.write(refusedCsv(legacy)) < 0 || !csv.commit())
        throw ImportError(QStringLiteral("Cannot write %1: %2").arg(path, csv.errorString()));
}

void fill(const QString& location, const Legacy& legacy)
{
    try {
        // Database errors become ImportError; the check runs only after the connection has been
        // closed.
        Connection connection(location);
        connection.open();
        write(connection.session(), legacy);
        connection.close();
    } catch (const DatabaseError& e) {
        throw ImportError(QStringLiteral("Writing the new database failed: %1").arg(e.text()));
    }
    const QStringList problems = DatabaseFile::check(location);
    if (!problems.isEmpty())
        throw ImportError(
            QStringLiteral("The new database does not pass its check: %1").arg(problems.join(QStringLiteral("; "))));
}

// A server database: the tables are created, filled and checked; on any failure they are dropped again.
Legacy importToServer(const QString& legacyPath, const QString& url,
                      const std::function<void(const QString&)>& progress)
{
    // The legacy file is read before any table is created, so an unreadable file leaves the server
    // untouched.
    Legacy legacy = read(legacyPath, progress);
    QString error;
    if (!DatabaseFile::create(url, &error))
        throw ImportError(
            QStringLiteral("Cannot create the fleet's tables in %1: %2").arg(DatabaseFile::shownName(url), error));
    try {
        if (progress)
            progress(QStringLiteral("Writing %1").arg(DatabaseFile::shownName(url)));
        fill(url, legacy);
        if (anyRefused(legacy))
            writeRefused(legacy, refusedRowsPath(url));
    } catch (...) {
        // A failure while filling, checking or writing the CSV drops the tables again and
        // rethrows.
        DatabaseFile::remove(url);
        throw;
    }
    return legacy;
}

} // namespace

Legacy importFile(const QString& legacyPath, const QString& targetPath,
                  const std::function<void(const QString&)>& progress)
{
    if (DatabaseFile::isServer(targetPath))
        return importToServer(legacyPath, targetPath, progress);
    // An existing target is refused before any work starts; the rename below catches a target that
    // appears later.
    if (QFileInfo::exists(targetPath))
        throw ImportError(QStringLiteral("%1 already exists. The import writes a new database only: "
                                         "name another target or move the file away.")
                              .arg(targetPath));
    const QFileInfo targetInfo(targetPath);
    if (!targetInfo.absoluteDir().exists())
        throw ImportError(QStringLiteral("The folder of %1 does not exist.").arg(targetPath));

    // Reading comes before the temporary file is created, so a bad legacy file leaves nothing
    // behind.
    Legacy legacy = read(legacyPath, progress);

    const QString temp = temporaryName(targetPath);
    const QString refusedPath = targetPath + QStringLiteral(".refused.csv");
    try {
        QString error;
        if (!DatabaseFile::create(temp, &error))
            throw ImportError(QStringLiteral("Cannot create the new database beside %1: %2").arg(targetPath, error));
        if (progress)
            progress(QStringLiteral("Writing %1").arg(targetPath));
        fill(temp, legacy);
        const bool refused = anyRefused(legacy);
        // The CSV is written before the rename and removed if the rename fails. A failed CSV write
        // takes the catch below and removes the temporary database.
        if (refused)
            writeRefused(legacy, refusedPath);
        // Renaming never replaces a file: a target that appeared meanwhile stays as it was.
        if (!QFile::rename(temp, targetPath)) {
            if (refused)
                QFile::remove(refusedPath);
            throw ImportError(
                QStringLiteral("Cannot rename the new database to %1%2.")
                    .arg(targetPath,
                         QFileInfo::exists(targetPath) ? QStringLiteral(": the file appeared meanwhile") : QString()));
        }
    } catch (...) {
        removeDatabase(temp);
        throw;
    }
    return legacy;
}

int command(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty() || args.size() > 2) {
        err << "motrino-db: import takes the legacy file and optionally the target: "
               "motrino-db import LEGACY [TARGET]\n";
        // Exit code 2 is for wrong usage, and 1 for a failed import.
        return 2;
    }
    const QString legacyPath = args.at(0);
    const QString targetPath = args.size() == 2 ? args.at(1) : QStringLiteral("garvik.dbfx"); // or a server's URL
    // Progress appears only on a terminal: "\r\x1b[K" returns to the start of the line and clears
    // it, so each step overwrites the last.
    const bool terminal = isatty(fileno(stdout));
    auto progress = [&](const QString& step) {
        if (terminal)
            out << "\r\x1b[K" << step << " ..." << Qt::flush;
    };
    Legacy legacy;
    try {
        legacy = importFile(legacyPath, targetPath, progress);
    } catch (const ImportError& e) {
        if (terminal)
            out << "\r\x1b[K" << Qt::flush;
        err << "motrino-db: " << e.text() << "\n";
        return 1;
    }
    if (terminal)
        out << "\r\x1b[K";

    out << "Imported " << legacyPath << " into " << DatabaseFile::shownName(targetPath) << ".\n\n";
    // Table names are left-aligned in 16 columns and the counts right-aligned in 8.
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("Table"), -16)
               .arg(QStringLiteral("read"), 8)
               .arg(QStringLiteral("written"), 8)
               .arg(QStringLiteral("refused"), 8);
    qsizetype totalRead = 0, totalWritten = 0, totalRefused = 0;
    for (const TableResult& t : legacy.tables) {
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(t.table->name, -16)
                   .arg(t.read(), 8)
                   .arg(qsizetype(t.rows.size()), 8)
                   .arg(qsizetype(t.refused.size()), 8);
        totalRead += t.read();
        totalWritten += qsizetype(t.rows.size());
        totalRefused += qsizetype(t.refused.size());
    }
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("Total"), -16)
               .arg(totalRead, 8)
               .arg(totalWritten, 8)
               .arg(totalRefused, 8);
    out << "\nPictures: " << legacy.bitmaps << " bitmap(s) as stored, " << legacy.unwrapped
        << " unwrapped from an OLE package";
    if (legacy.keptAsStored > 0)
        out << ", " << legacy.keptAsStored << " kept as stored (not a bitmap: the windows cannot show them)";
    out << ".\n";
    if (totalRefused > 0) {
        out << "\nRefused rows, written to " << refusedRowsPath(targetPath) << ":\n";
        for (const TableResult& t : legacy.tables)
            for (const RefusedRow& r : t.refused)
                out << "  " << t.table->name << " " << t.table->keyField << " " << r.key << ": " << r.reason << "\n";
    }
    // A CSV left over from an earlier import would otherwise look like this run's refusals.
    if (totalRefused == 0 && QFileInfo::exists(refusedRowsPath(targetPath)))
        legacy.notes << QStringLiteral("%1 is an older file: no row was refused by this import.")
                            .arg(refusedRowsPath(targetPath));
    if (!legacy.notes.isEmpty()) {
        out << "\n";
        for (const QString& note : legacy.notes)
            out << note << "\n";
    }
    return 0;
}

} // namespace LegacyImport
