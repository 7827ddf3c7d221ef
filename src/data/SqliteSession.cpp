#include "SqliteSession.h"

#include "DatabaseError.h"
#include "DateTimes.h"
#include "Schema.h"

#include <QFileInfo>
#include <QThread>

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
    ~Statement() { sqlite3_finalize(stmt); }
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

QVariant columnValue(sqlite3* db, sqlite3_stmt* stmt, int column, const FieldDef& field)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QVariant();
    switch (field.type) {
    case FieldType::Text:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case FieldType::DateTime:
        return storedDate(db, stmt, column).toVariant();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return int(sqlite3_column_int64(stmt, column));
    case FieldType::Boolean:
        return sqlite3_column_int64(stmt, column) != 0;
    case FieldType::Money:
        return qlonglong(sqlite3_column_int64(stmt, column));
    case FieldType::Float:
        return sqlite3_column_double(stmt, column);
    case FieldType::Blob: {
        const void* data = sqlite3_column_blob(stmt, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, column));
    }
    }
    return QVariant();
}

DatabaseError::Kind kindOf(int extendedCode)
{
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return DatabaseError::Kind::Duplicate;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError::Kind::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        return DatabaseError::Kind::CannotOpen;
    default:
        return DatabaseError::Kind::Other;
    }
}

const QString BusyText = QStringLiteral(
    "The database is busy: another workstation is saving its changes. Please try again in a moment.");

} // namespace

SqliteSession::SqliteSession(const QString& path)
{
    // Never create a file: a missing database is an error, not a new empty one.
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::CannotOpen, QStringLiteral("Database file not found: ") + path);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(DatabaseError::Kind::CannotOpen, text);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    try {
        // Foreign keys are off by default in SQLite and must be switched on for every connection.
        exec("PRAGMA foreign_keys = ON");
        Statement s;
        if (sqlite3_prepare_v2(m_db, "PRAGMA application_id", -1, &s.stmt, nullptr) != SQLITE_OK
            || sqlite3_step(s.stmt) != SQLITE_ROW || sqlite3_column_int(s.stmt, 0) != Schema::ApplicationId)
            throw DatabaseError(DatabaseError::Kind::CannotOpen, QStringLiteral("Not a fleet database: ") + path);
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteSession::~SqliteSession()
{
    sqlite3_close(m_db);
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

std::vector<QVector<QVariant>> SqliteSession::readTable(const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& f : table.fields)
        columns << quoted(f.name);
    // Numbers and dates sort the same here as in memory (empty first, stored
    // dates are text in chronological order), so the engine can hand the rows
    // over in order and the table object finds nothing left to sort. Text
    // follows the user's locale and is sorted in memory.
    QStringList order;
    for (const QString& field : table.sortOrder) {
        if (table.field(field).type == FieldType::Text) {
            order.clear();
            break;
        }
        order << quoted(field);
    }
    QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), quoted(table.name));
    if (!order.isEmpty())
        select += QStringLiteral(" ORDER BY ") + order.join(u',');
    const QByteArray sql = select.toUtf8();
    Statement s;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        // A file without our tables cannot be used at all.
        const int code = sqlite3_extended_errcode(m_db);
        throw DatabaseError(kindOf(code) == DatabaseError::Kind::Busy ? DatabaseError::Kind::Busy : DatabaseError::Kind::CannotOpen,
                            QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    std::vector<QVector<QVariant>> rows;
    const int n = int(table.fields.size());
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = columnValue(m_db, s.stmt, i, table.fields[i]);
        rows.push_back(std::move(values));
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    return rows;
}

std::vector<std::pair<DatasetRow*, QVariant>> SqliteSession::writeBatch(
    const TableDef& table, const std::vector<Dataset::HeldEdit>& edits)
{
    std::vector<std::pair<DatasetRow*, QVariant>> keys;
    if (edits.empty())
        return keys;

    // The whole batch or nothing: IMMEDIATE takes the write lock at once, so a
    // workstation in the middle of its own write is waited for here.
    exec("BEGIN IMMEDIATE");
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
        auto bindWhere = [&table](sqlite3_stmt* stmt, int first, const QVector<QVariant>& original) {
            for (int i = 0; i < table.fields.size(); ++i)
                bindValue(stmt, first + i, table.fields[i], original.at(i));
        };
        auto step = [this](sqlite3_stmt* stmt) {
            const int rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE)
                fail(rc);
        };
        // Binds the values of the fields the program writes, from the given index; returns the next index.
        auto bindWritable = [&table, &writable](sqlite3_stmt* stmt, const QVector<QVariant>& values) {
            int index = 1;
            for (int i : writable)
                bindValue(stmt, index++, table.fields[i], values.at(i));
            return index;
        };
        // An update or delete carries the loaded values: touching no row means another workstation got there first.
        auto requireRowTouched = [this] {
            if (sqlite3_changes(m_db) == 0)
                throw DatabaseError(DatabaseError::Kind::Conflict, QStringLiteral("The row was changed or deleted by another workstation."));
        };

        for (const Dataset::HeldEdit& edit : edits) {
            switch (edit.kind) {
            case Dataset::HeldEdit::Kind::Delete: {
                sqlite3_stmt* stmt = prepared(del, deleteSql);
                bindWhere(stmt, 1, edit.row->original);
                step(stmt);
                requireRowTouched();
                break;
            }
            case Dataset::HeldEdit::Kind::Update: {
                sqlite3_stmt* stmt = prepared(upd, updateSql);
                bindWhere(stmt, bindWritable(stmt, edit.row->values), edit.row->original);
                step(stmt);
                requireRowTouched();
                break;
            }
            case Dataset::HeldEdit::Kind::Insert: {
                sqlite3_stmt* stmt = prepared(ins, insertSql);
                bindWritable(stmt, edit.row->values);
                step(stmt);
                keys.emplace_back(edit.row, QVariant(int(sqlite3_last_insert_rowid(m_db))));
                break;
            }
            }
        }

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
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table.name), columns.join(u','), marks.join(u',')).toUtf8();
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
        statements << QStringLiteral("CREATE TABLE %1 (\n    %2\n)").arg(quoted(table.name), columns.join(QStringLiteral(",\n    ")));
        if (!table.linkField.isEmpty())
            statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                              .arg(quoted(QStringLiteral("ix_") + table.name + u'_' + table.linkField), quoted(table.name),
                                   quoted(table.linkField));
    }
    return statements;
}

bool SqliteSession::createFile(const QString& path, QString* error)
{
    auto setError = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (QFileInfo::exists(path))
        return setError(QStringLiteral("File already exists: ") + path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot create");
        sqlite3_close(db);
        return setError(QStringLiteral("Cannot create ") + path + QStringLiteral(": ") + text);
    }
    QStringList all;
    // The rollback journal, never WAL: WAL cannot work across workstations on a shared drive.
    all << QStringLiteral("PRAGMA journal_mode = DELETE")
        << QStringLiteral("PRAGMA application_id = %1").arg(Schema::ApplicationId)
        << QStringLiteral("PRAGMA user_version = %1").arg(Schema::UserVersion) << QStringLiteral("BEGIN");
    all << createStatements() << QStringLiteral("COMMIT");
    for (const QString& sql : all) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QString::fromUtf8(message);
            sqlite3_free(message);
            sqlite3_close(db);
            QFile::remove(path);
            return setError(text);
        }
    }
    sqlite3_close(db);
    return true;
}

QStringList SqliteSession::checkFile(const QString& path)
{
    QStringList problems;
    if (!QFileInfo(path).isFile())
        return {QStringLiteral("No such file: ") + path};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("Cannot open ") + path};
    }
    auto query = [db](const QString& sql, QStringList* rows) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            rows->append(cols.join(u'|'));
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    QStringList rows;
    if (!query(QStringLiteral("PRAGMA application_id"), &rows) || rows.value(0) != QString::number(Schema::ApplicationId)) {
        sqlite3_close(db);
        return {QStringLiteral("Not a fleet database: ") + path};
    }
    rows.clear();
    if (query(QStringLiteral("PRAGMA journal_mode"), &rows) && rows.value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        problems << QStringLiteral("The file uses WAL journaling, which does not work on a shared drive.");
    for (const TableDef& table : Schema::tables()) {
        rows.clear();
        if (!query(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table.name)), &rows) || rows.isEmpty()) {
            problems << QStringLiteral("Table %1 is missing.").arg(table.name);
            continue;
        }
        QStringList actual, expected;
        for (const QString& row : rows)
            actual << row.section(u'|', 1, 1);
        for (const FieldDef& f : table.fields)
            expected << f.name;
        if (actual != expected)
            problems << QStringLiteral("Table %1 has fields %2, expected %3.").arg(table.name, actual.join(u','), expected.join(u','));
    }
    rows.clear();
    if (!query(QStringLiteral("PRAGMA integrity_check"), &rows) || rows.value(0) != QLatin1String("ok"))
        problems << QStringLiteral("Integrity check failed: ") + rows.join(QStringLiteral("; "));
    rows.clear();
    if (!query(QStringLiteral("PRAGMA foreign_key_check"), &rows))
        problems << QStringLiteral("Foreign key check failed.");
    else if (!rows.isEmpty())
        problems << QStringLiteral("%1 rows refer to vehicles that do not exist.").arg(rows.size());
    // A detail row without any vehicle passes the foreign key check, yet no window can show or delete it.
    for (const TableDef& table : Schema::tables()) {
        if (table.masterTable != QLatin1String("Vozilo_Osnovno"))
            continue;
        rows.clear();
        if (query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(quoted(table.name), quoted(table.linkField)), &rows)
            && rows.value(0).toInt() > 0)
            problems << QStringLiteral("%1 rows of %2 belong to no vehicle.").arg(rows.value(0), table.name);
    }
    sqlite3_close(db);
    return problems;
}
