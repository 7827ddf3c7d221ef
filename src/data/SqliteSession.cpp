#include "data/SqliteSession.h"

#include "data/DatabaseError.h"
#include "data/DateTimes.h"
#include "data/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <atomic>

#include <sqlite3.h>

namespace {

QString quoted(const QString& name) { return u'"' + name + u'"'; }

QString columnDefinition(const TableDef& table, const FieldDef& field)
{
    const QString n = quoted(field.name);
    QString def = n + u' ';
    switch (field.type) {
    case FieldType::Text:
        def += QStringLiteral("TEXT CHECK (%1 IS NULL OR length(%1) <= %2)").arg(n).arg(field.width);
        if (field.name == table.keyField)
            def += QStringLiteral(" NOT NULL PRIMARY KEY");
        break;
    case FieldType::Integer:
        def += QStringLiteral("INTEGER CHECK (%1 IS NULL OR %1 BETWEEN -2147483648 AND 2147483647)").arg(n);
        if (field.name == table.linkField && table.masterTable == QLatin1String("Vozilo_Osnovno"))
            def += QStringLiteral(" REFERENCES \"Vozilo_Osnovno\"(\"ID\") ON DELETE CASCADE");
        break;
    case FieldType::Float:
        def += QStringLiteral("REAL");
        break;
    case FieldType::Money:
        def += QStringLiteral("INTEGER"); // ten-thousandths
        break;
    case FieldType::DateTime:
        def += QStringLiteral("TEXT"); // yyyy-MM-dd HH:mm:ss.zzz, a naive local date and time
        break;
    case FieldType::Boolean:
        def += QStringLiteral("INTEGER CHECK (%1 IS NULL OR %1 IN (0, 1))").arg(n);
        break;
    case FieldType::Blob:
        def += QStringLiteral("BLOB");
        break;
    case FieldType::AutoInc:
        def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        break;
    }
    return def;
}

// Finalises a statement however the scope is left.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { reset(); }
    void reset()
    {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
};

void bindValue(sqlite3_stmt* stmt, int index, const FieldDef& field, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (field.type) {
    case FieldType::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::DateTime: {
        char stored[24];
        const int length = DateTime::fromVariant(value).toStorage(stored);
        if (length == 0)
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_text(stmt, index, stored, length, SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean:
    case FieldType::Money:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case FieldType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case FieldType::Blob: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// A date the way the engine's own date functions read it, for a stored form
// that the quick reader does not know; empty when the engine cannot read it either.
DateTime engineDate(sqlite3* db, sqlite3_stmt* stmt, int column)
{
    Statement s;
    if (sqlite3_prepare_v2(db, "SELECT julianday(?)", -1, &s.stmt, nullptr) != SQLITE_OK)
        return {};
    sqlite3_bind_value(s.stmt, 1, sqlite3_column_value(stmt, column));
    if (sqlite3_step(s.stmt) != SQLITE_ROW || sqlite3_column_type(s.stmt, 0) == SQLITE_NULL)
        return {};
    return DateTime::fromJulianDay(sqlite3_column_double(s.stmt, 0));
}

// A stored date-time as the naive value it means. The conflict check of a
// write compares the engine's reading of the stored value with this one, so
// both must agree for every form a file may hold.
DateTime storedDate(sqlite3* db, sqlite3_stmt* stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_TEXT) {
        const DateTime quick = DateTime::fromStorage(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                                     sqlite3_column_bytes(stmt, column));
        if (!quick.isNull())
            return quick;
    }
    return engineDate(db, stmt, column);
}

// Binds a field of a row held in memory.
void bindField(sqlite3_stmt* stmt, int index, const DatasetRow& row, int field)
{
    if (row.isNull(field)) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (row.layout().type(field)) {
    case FieldType::Text: {
        const QByteArrayView utf8 = row.bytes(field);
        sqlite3_bind_text(stmt, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Blob: {
        const QByteArrayView bytes = row.bytes(field);
        sqlite3_bind_blob(stmt, index, bytes.data() ? bytes.data() : "", int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::DateTime: {
        char stored[24];
        sqlite3_bind_text(stmt, index, stored, row.dateTime(field).toStorage(stored), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean:
        sqlite3_bind_int64(stmt, index, row.int32(field));
        break;
    case FieldType::Money:
        sqlite3_bind_int64(stmt, index, row.int64(field));
        break;
    case FieldType::Float:
        sqlite3_bind_double(stmt, index, row.real(field));
        break;
    }
}

DatabaseError::Kind kindOf(int extendedCode)
{
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return DatabaseError::Kind::Duplicate;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // Our only references are from a record to its vehicle: a row that
        // refers to a vehicle another workstation deleted meanwhile.
        return DatabaseError::Kind::Conflict;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
        return DatabaseError::Kind::Busy;
    case SQLITE_LOCKED:
        return DatabaseError::Kind::Locked;
    case SQLITE_NOTADB:
        return DatabaseError::Kind::NotOurs;
    case SQLITE_CANTOPEN:
        return DatabaseError::Kind::CannotOpen;
    case SQLITE_CORRUPT:
        return DatabaseError::Kind::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DatabaseError::Kind::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        return DatabaseError::Kind::IoError;
    default:
        return DatabaseError::Kind::Other;
    }
}

const QString BusyText = QStringLiteral("The database is busy: another workstation is saving its changes.");

std::atomic<int> busyTimeoutMs{SqliteSession::DefaultBusyTimeoutMs};

// The first bytes of every SQLite file: a file that starts with them and
// still cannot be read is damaged, not foreign.
bool startsLikeSqlite(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// The declared type of a column as created here, for the shape check at open.
QString storageType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::DateTime:
        return QStringLiteral("TEXT");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("INTEGER");
    }
}

} // namespace

SqliteSession::SqliteSession(const QString& path, std::function<void()> lockWait)
    : m_lockWait(std::move(lockWait))
{
    // Never create a file: a missing database is an error, not a new empty one.
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::CannotOpen, QStringLiteral("Database file not found: ") + path);
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(DatabaseError::Kind::CannotOpen, text);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // An unknown name in double quotes would otherwise be read as a text
    // literal: a missing column would show its own name in every row.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_handler(m_db, &SqliteSession::waitForLock, this);
    try {
        // Foreign keys are off by default in SQLite and must be switched on for every connection.
        exec("PRAGMA foreign_keys = ON");
        Statement s;
        int step = sqlite3_prepare_v2(m_db, "PRAGMA application_id", -1, &s.stmt, nullptr);
        if (step == SQLITE_OK)
            step = sqlite3_step(s.stmt);
        if (step != SQLITE_ROW) {
            // Busy, damaged or unreadable is not the same as foreign: keep the kind.
            const int code = sqlite3_extended_errcode(m_db);
            DatabaseError::Kind kind = kindOf(code);
            if (kind == DatabaseError::Kind::NotOurs && startsLikeSqlite(path))
                kind = DatabaseError::Kind::Corrupt;
            if (kind == DatabaseError::Kind::NotOurs)
                throw DatabaseError(kind, QStringLiteral("Not a fleet database: ") + path);
            fail(step);
        }
        if (sqlite3_column_int(s.stmt, 0) != Schema::ApplicationId)
            throw DatabaseError(DatabaseError::Kind::NotOurs, QStringLiteral("Not a fleet database: ") + path);
        s.reset();
        checkShape();
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteSession::~SqliteSession() { sqlite3_close(m_db); }

void SqliteSession::setBusyTimeout(int milliseconds) { busyTimeoutMs = milliseconds; }

int SqliteSession::busyTimeout() { return busyTimeoutMs; }

int SqliteSession::waitForLock(void* self, int attempt)
{
    auto* session = static_cast<SqliteSession*>(self);
    if (attempt == 0) {
        session->m_waiting.start();
        if (session->m_lockWait)
            session->m_lockWait();
    }
    const qint64 left = busyTimeoutMs - session->m_waiting.elapsed();
    if (left <= 0)
        return 0;
    // Short sleeps first: most locks are a commit of a few milliseconds.
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int delay = attempt < int(std::size(delays)) ? delays[attempt] : 100;
    QThread::msleep(std::min<qint64>(delay, left));
    return 1;
}

void SqliteSession::checkShape()
{
    // One pass over every table's columns; a file whose tables or fields differ
    // from ours would be read wrongly or written half, so it is refused.
    Statement s;
    if (sqlite3_prepare_v2(
            m_db,
            "SELECT m.name, p.name, upper(p.type) FROM sqlite_master AS m, pragma_table_info(m.name) AS p"
            " WHERE m.type = 'table'",
            -1, &s.stmt, nullptr)
        != SQLITE_OK)
        fail(sqlite3_errcode(m_db));
    QHash<QString, QHash<QString, QString>> found; // table -> column -> declared type
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        auto column = [&s](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)));
        };
        found[column(0)].insert(column(1), column(2));
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    QStringList problems;
    for (const TableDef& table : Schema::tables()) {
        const auto it = found.constFind(table.name);
        if (it == found.constEnd()) {
            problems << QStringLiteral("The table %1 is missing.").arg(table.name);
            continue;
        }
        QStringList ours;
        for (const FieldDef& field : table.fields) {
            ours << field.name;
            if (!it->contains(field.name))
                problems << QStringLiteral("The table %1 has no field %2.").arg(table.name, field.name);
            else if (!it->value(field.name).startsWith(storageType(field.type)))
                problems << QStringLiteral("The field %1 of the table %2 has the type %3 instead of %4.")
                                .arg(field.name, table.name, it->value(field.name), storageType(field.type));
        }
        for (auto column = it->constBegin(); column != it->constEnd(); ++column)
            if (!ours.contains(column.key()))
                problems
                    << QStringLiteral("The table %1 has a field %2 that is not ours.").arg(table.name, column.key());
    }
    if (!problems.isEmpty()) {
        std::sort(problems.begin(), problems.end());
        throw DatabaseError(DatabaseError::Kind::NotOurs, problems.join(u'\n'));
    }
}

void SqliteSession::exec(const char* sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteSession::fail(int rc, const QString& context)
{
    const int code = sqlite3_extended_errcode(m_db) ? sqlite3_extended_errcode(m_db) : rc;
    const DatabaseError::Kind kind = kindOf(code);
    QString text = kind == DatabaseError::Kind::Busy ? BusyText : QString::fromUtf8(sqlite3_errmsg(m_db));
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    throw DatabaseError(kind, text);
}

RowList SqliteSession::readTable(const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& f : table.fields)
        columns << quoted(f.name);
    // The rows come in the file's order, the quickest scan; the table object
    // orders them by keys it computes once per row (a date's value, not its
    // spelling, and text by the user's collation).
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), quoted(table.name)).toUtf8();
    Statement s;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The shape was checked at open; a plain error here is a table that changed since.
        const int code = sqlite3_extended_errcode(m_db);
        if ((code & 0xff) == SQLITE_ERROR)
            throw DatabaseError(DatabaseError::Kind::NotOurs, QString::fromUtf8(sqlite3_errmsg(m_db)));
        fail(rc);
    }
    const RowLayout& layout = RowLayout::of(table);
    RowBuilder row(layout);
    RowList rows;
    const int n = int(table.fields.size());
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        row.clear();
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(s.stmt, i) == SQLITE_NULL)
                continue;
            switch (layout.type(i)) {
            case FieldType::Text:
                row.setBytes(i, reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)),
                             sqlite3_column_bytes(s.stmt, i));
                break;
            case FieldType::Blob:
                row.setBytes(i, static_cast<const char*>(sqlite3_column_blob(s.stmt, i)),
                             sqlite3_column_bytes(s.stmt, i));
                break;
            case FieldType::Integer:
            case FieldType::AutoInc:
                row.setInt32(i, qint32(sqlite3_column_int64(s.stmt, i)));
                break;
            case FieldType::Boolean:
                row.setInt32(i, sqlite3_column_int64(s.stmt, i) != 0 ? 1 : 0);
                break;
            case FieldType::Money:
                row.setInt64(i, sqlite3_column_int64(s.stmt, i));
                break;
            case FieldType::Float:
                row.setReal(i, sqlite3_column_double(s.stmt, i));
                break;
            case FieldType::DateTime:
                row.setDateTime(i, storedDate(m_db, s.stmt, i));
                break;
            }
        }
        rows.push_back(row.build());
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    return rows;
}

std::vector<std::pair<DatasetRow*, QVariant>> SqliteSession::writeBatch(const TableDef& table,
                                                                        const std::vector<Dataset::HeldEdit>& edits)
{
    std::vector<std::pair<DatasetRow*, QVariant>> keys;
    if (edits.empty())
        return keys;

    // The whole batch or nothing: IMMEDIATE takes the write lock at once, so a
    // workstation in the middle of its own write is waited for here.
    exec("BEGIN IMMEDIATE");
    int failing = -1; // the held edit being written, named in a failure
    try {
        QStringList whereParts, setParts, insertColumns, insertMarks;
        QList<int> writable;
        for (int i = 0; i < table.fields.size(); ++i) {
            const QString n = quoted(table.fields[i].name);
            // A date is compared by its value, not its spelling: a file may hold
            // "2024-01-01 10:00:00" or "2024-03-31T00:00:00" where we would write
            // "2024-01-01 10:00:00.000".
            if (table.fields[i].type == FieldType::DateTime)
                whereParts << QStringLiteral("julianday(%1) IS julianday(?)").arg(n);
            else
                whereParts << n + QStringLiteral(" IS ?");
            if (table.fields[i].type != FieldType::AutoInc) {
                writable << i;
                setParts << n + QStringLiteral(" = ?");
                insertColumns << n;
                insertMarks << QStringLiteral("?");
            }
        }
        const QString where = whereParts.join(QStringLiteral(" AND "));
        const QByteArray deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table.name), where).toUtf8();
        const QByteArray updateSql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoted(table.name), setParts.join(u','), where).toUtf8();
        const QByteArray insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(quoted(table.name), insertColumns.join(u','), insertMarks.join(u','))
                                         .toUtf8();
        Statement del, upd, ins;
        auto prepared = [this](Statement& st, const QByteArray& sql) {
            if (!st.stmt) {
                const int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &st.stmt, nullptr);
                if (rc != SQLITE_OK)
                    fail(rc);
            }
            sqlite3_reset(st.stmt);
            sqlite3_clear_bindings(st.stmt);
            return st.stmt;
        };
        auto bindWhere = [&table](sqlite3_stmt* stmt, int first, const DatasetRow& original) {
            for (int i = 0; i < table.fields.size(); ++i)
                bindField(stmt, first + i, original, i);
        };
        auto step = [this](sqlite3_stmt* stmt) {
            const int rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE)
                fail(rc);
        };
        // Binds the values of the fields the program writes, from the given index; returns the next index.
        auto bindWritable = [&writable](sqlite3_stmt* stmt, const DatasetRow& values) {
            int index = 1;
            for (int i : writable)
                bindField(stmt, index++, values, i);
            return index;
        };
        // An update or delete carries the loaded values: touching no row means another workstation got there first.
        auto requireRowTouched = [this] {
            if (sqlite3_changes(m_db) == 0)
                throw DatabaseError(DatabaseError::Kind::Conflict,
                                    QStringLiteral("The row was changed or deleted by another workstation."));
        };

        for (const Dataset::HeldEdit& edit : edits) {
            ++failing;
            switch (edit.kind) {
            case Dataset::HeldEdit::Kind::Delete: {
                sqlite3_stmt* stmt = prepared(del, deleteSql);
                bindWhere(stmt, 1, *edit.original);
                step(stmt);
                requireRowTouched();
                break;
            }
            case Dataset::HeldEdit::Kind::Update: {
                sqlite3_stmt* stmt = prepared(upd, updateSql);
                bindWhere(stmt, bindWritable(stmt, *edit.row), *edit.original);
                step(stmt);
                requireRowTouched();
                break;
            }
            case Dataset::HeldEdit::Kind::Insert: {
                sqlite3_stmt* stmt = prepared(ins, insertSql);
                bindWritable(stmt, *edit.row);
                step(stmt);
                keys.emplace_back(edit.row, QVariant(int(sqlite3_last_insert_rowid(m_db))));
                break;
            }
            }
        }
        failing = -1;

        // A reader on another workstation may hold the file for a moment; a busy
        // commit is retried rather than taken for a conflict.
        int rc = SQLITE_BUSY;
        for (int attempt = 0; attempt < 3; ++attempt) {
            rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            if ((rc & 0xff) != SQLITE_BUSY)
                break;
            QThread::msleep(100);
        }
        if (rc != SQLITE_OK)
            fail(rc);
    } catch (const DatabaseError& e) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The file could be read, so a file that cannot be opened now is the
        // journal beside it: the folder is not writable.
        if (e.kind() == DatabaseError::Kind::CannotOpen)
            throw DatabaseError(
                DatabaseError::Kind::ReadOnly,
                QStringLiteral("its folder does not let the journal file be created (%1)").arg(e.text()), failing);
        throw DatabaseError(e.kind(), e.text(), failing);
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return keys;
}

void SqliteSession::insertRows(const TableDef& table, const std::vector<QVector<QVariant>>& rows)
{
    QStringList columns, marks;
    for (const FieldDef& f : table.fields) {
        columns << quoted(f.name);
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(table.name), columns.join(u','), marks.join(u','))
                               .toUtf8();
    exec("BEGIN IMMEDIATE");
    try {
        Statement s;
        int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &s.stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        for (const QVector<QVariant>& row : rows) {
            sqlite3_reset(s.stmt);
            for (int i = 0; i < table.fields.size(); ++i)
                bindValue(s.stmt, i + 1, table.fields[i], row.at(i));
            rc = sqlite3_step(s.stmt);
            if (rc != SQLITE_DONE)
                fail(rc);
        }
        exec("COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QStringList SqliteSession::createStatements()
{
    QStringList statements;
    for (const TableDef& table : Schema::tables()) {
        QStringList columns;
        for (const FieldDef& field : table.fields)
            columns << columnDefinition(table, field);
        statements << QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
                          .arg(quoted(table.name), columns.join(QStringLiteral(",\n    ")));
        if (!table.linkField.isEmpty())
            statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                              .arg(quoted(QStringLiteral("ix_") + table.name + u'_' + table.linkField),
                                   quoted(table.name), quoted(table.linkField));
    }
    return statements;
}
