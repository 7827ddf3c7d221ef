#include "data/DatabaseFile.h"

#include "data/PostgresSession.h"
#include "data/Schema.h"
#include "data/SqliteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The first 16 bytes of every SQLite file: this text plus its terminating zero byte, which the
// explicit length keeps in the array.
const QByteArray SqliteMagic("SQLite format 3", 16);

// Stores text in *error only when the caller passed somewhere to put it, and always returns false,
// so a failing path can end with return fail(...).
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Runs one statement and collects its rows, columns joined by '|'. Returns
// the statement's result code (SQLITE_DONE when every row was read).
int query(sqlite3* db, const QString& sql, QStringList* rows)
{
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare leaves stmt null, and finalizing a null statement does nothing; the
    // extended code is returned so that callers can mask it with 0xff to get the primary code.
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return sqlite3_extended_errcode(db);
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList cols;
        // A NULL column gives a null pointer from sqlite3_column_text, which becomes an empty
        // part, so NULL and empty text look the same in the joined row.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        // With rows null the statement still runs to the end; the caller then uses only the result
        // code.
        if (rows)
            rows->append(cols.join(u'|'));
    }
    sqlite3_finalize(stmt);
    // Any step result other than SQLITE_DONE ended the loop on an error, and the extended code for
    // it is read from the connection.
    return rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(db);
}

// SQLite's rollback journal lives beside the database under this suffix; removing both keeps a
// stale journal from being taken up by a later file of the same name.
void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Flushes a file or a folder entry to disk: a folder must be opened read-only with O_DIRECTORY, a
// file read-write. Returns false when either the open or the fsync fails.
bool syncPath(const QString& path, bool directory)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Puts the finished file at its name, unless something is there already:
// never replaces a file another run created meanwhile.
bool publish(const QString& temporary, const QString& path, QString* error)
{
    // The contents reach the disk before the name appears, so a crash cannot leave the final name
    // pointing at data that was never written.
    if (!syncPath(temporary, false))
        return fail(error,
                    QStringLiteral("Cannot write %1: %2").arg(temporary, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    // RENAME_NOREPLACE makes the move fail with EEXIST when path exists, as one step, so two runs
    // racing for the same name cannot both publish.
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // EINVAL or ENOSYS means the kernel or the file system does not support the flag, so the
    // hard-link route is tried instead.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without an exclusive rename: a hard link fails on an existing name too.
        rc = ::link(from.constData(), to.constData());
        // After a successful link both names refer to the same file, and dropping the temporary
        // name completes the move.
        if (rc == 0)
            ::unlink(from.constData());
    }
    if (rc != 0) {
        // errno still holds the cause left by renameat2 or by link, whichever ran last.
        const QString why = errno == EEXIST
            ? QStringLiteral("File already exists: ") + path
            : QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return fail(error, why);
    }
    // Syncing the folder makes the new entry itself durable; a failure here is ignored because the
    // file is already in place under its name.
    syncPath(QFileInfo(path).absolutePath(), true);
    return true;
}

bool createTables(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // db can be set even when the open fails, and it then carries the message; it is closed in
        // either case.
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot create");
        sqlite3_close(db);
        return fail(error, QStringLiteral("Cannot create ") + path + QStringLiteral(": ") + text);
    }
    QStringList all;
    // The rollback journal, never WAL: WAL cannot work across workstations on a shared drive.
    all << QStringLiteral("PRAGMA journal_mode = DELETE")
        << QStringLiteral("PRAGMA application_id = %1").arg(Schema::ApplicationId)
        << QStringLiteral("PRAGMA user_version = %1").arg(Schema::UserVersion) << QStringLiteral("BEGIN");
    all << SqliteSession::createStatements() << QStringLiteral("COMMIT");
    for (const QString& sql : all) {
        char* message = nullptr;
        // The first failing statement stops the run; closing the connection abandons the open
        // transaction, and build then deletes the file.
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QString::fromUtf8(message);
            sqlite3_free(message);
            sqlite3_close(db);
            return fail(error, text);
        }
    }
    // A failed close is still a failure, because the file may not hold everything that was
    // written.
    return sqlite3_close(db) == SQLITE_OK || fail(error, QStringLiteral("Cannot close ") + path);
}

// ------------------------------------------------------------------ check

// A CREATE statement in one spelling: single spaces, none inside brackets or
// around commas, upper case (SQLite's names and keywords ignore case).
QString normalised(QString sql)
{
    // Example: "CREATE TABLE t ( a INT ,\n b TEXT )" first becomes single-spaced, then loses the
    // spaces around brackets and commas, and ends as "CREATE TABLE T(A INT,B TEXT)".
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression padded(QStringLiteral(" ?([(),]) ?"));
    sql.replace(space, QStringLiteral(" "));
    sql.replace(padded, QStringLiteral("\\1"));
    return sql.trimmed().toUpper();
}

QString unquotedName(const QString& token)
{
    // Strips the first and last character when the first is a quote, bracket or backtick: "Name"
    // and [Name] both give Name; the last character is dropped without being checked.
    if (token.size() >= 2 && (token.front() == u'"' || token.front() == u'[' || token.front() == u'`'))
        return token.mid(1, token.size() - 2);
    return token;
}

// One column (or table constraint) of a CREATE TABLE statement.
struct ColumnDefinition {
    QString key; // the name, upper case, for matching
    QString name; // the name as written
    QString text; // the definition with single spaces, as shown
    QString normal; // the definition as compared
};

// The column definitions of a CREATE TABLE statement in order.
QList<ColumnDefinition> columnDefinitions(const QString& createSql)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QList<ColumnDefinition> columns;
    // The definitions lie between the first '(' and the last ')', so a trailing clause such as
    // WITHOUT ROWID is left outside.
    const int open = createSql.indexOf(u'(');
    const int close = createSql.lastIndexOf(u')');
    if (open < 0 || close <= open)
        return columns;
    // depth counts nested brackets, so the comma in NUMERIC(10,2) or inside a CHECK(...) does not
    // split a column.
    int depth = 0;
    bool inQuote = false;
    QChar quote;
    QString current;
    auto flush = [&] {
        const QString def = current.trimmed();
        if (!def.isEmpty()) {
            // The key is the first space-separated word, unquoted and upper-cased, so a table
            // constraint such as PRIMARY KEY(a) gets the key PRIMARY.
            const QString name = unquotedName(def.section(u' ', 0, 0));
            columns.append({name.toUpper(), name, QString(def).replace(space, QStringLiteral(" ")), normalised(def)});
        }
        current.clear();
    };
    for (int i = open + 1; i < close; ++i) {
        const QChar c = createSql.at(i);
        // Inside quotes every character, brackets and commas included, is copied as text until the
        // same quote character appears again.
        if (inQuote) {
            if (c == quote)
                inQuote = false;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            inQuote = true;
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            // A comma at depth 0 ends one definition; continue keeps the comma itself out of the
            // next one.
            flush();
            continue;
        }
        current += c;
    }
    // The last definition has no comma after it, so it is flushed here.
    flush();
    return columns;
}

// name -> (type, sql) of every table and index, SQLite's own excepted.
QHash<QString, QPair<QString, QString>> schemaOf(sqlite3* db, int* rc)
{
    QStringList rows;
    *rc = query(
        db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
        &rows);
    QHash<QString, QPair<QString, QString>> schema;
    for (const QString& row : rows)
        schema.insert(row.section(u'|', 1, 1), {row.section(u'|', 0, 0), row.section(u'|', 2)});
    return schema;
}

// Every difference between the file's schema and the one this program creates.
QStringList schemaDifferences(const QHash<QString, QPair<QString, QString>>& found)
{
    sqlite3* reference = nullptr;
    // The expected schema comes from running the same create statements in a fresh in-memory
    // database and reading it back, so both sides are SQLite's stored text for the same
    // definitions.
    sqlite3_open(":memory:", &reference);
    for (const QString& sql : SqliteSession::createStatements())
        sqlite3_exec(reference, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    int rc = SQLITE_OK;
    const QHash<QString, QPair<QString, QString>> ours = schemaOf(reference, &rc);
    sqlite3_close(reference);

    QStringList differences;
    // Only tables listed in Schema::tables are compared field by field, and fields are matched by
    // their upper-case name.
    for (const TableDef& table : Schema::tables()) {
        const auto it = found.constFind(table.name);
        // A view or an index carrying the table's name counts as the table missing.
        if (it == found.constEnd() || it->first != QLatin1String("table")) {
            differences << QStringLiteral("The table %1 is missing.").arg(table.name);
            continue;
        }
        const auto expected = columnDefinitions(ours.value(table.name).second);
        const auto actual = columnDefinitions(it->second);
        QHash<QString, ColumnDefinition> actualByKey;
        QStringList actualOrder, expectedOrder;
        for (const ColumnDefinition& c : actual) {
            actualByKey.insert(c.key, c);
            actualOrder << c.key;
        }
        for (const ColumnDefinition& c : expected) {
            expectedOrder << c.key;
            const auto there = actualByKey.constFind(c.key);
            if (there == actualByKey.constEnd())
                differences << QStringLiteral("The table %1 has no field %2.").arg(table.name, c.name);
            else if (there->normal != c.normal)
                differences << QStringLiteral("The field %1 of the table %2 is defined as \"%3\" instead of \"%4\".")
                                   .arg(c.name, table.name, there->text, c.text);
        }
        for (const ColumnDefinition& c : actual)
            if (!expectedOrder.contains(c.key))
                differences << QStringLiteral("The table %1 has a field or constraint %2 that is not ours.")
                                   .arg(table.name, c.name);
        QStringList common, expectedCommon;
        // The order is compared only over the names present on both sides, so a missing or extra
        // field is not reported again as a reordering. Example: expected A,B,C and found A,C,B,X
        // give A,C,B against A,B,C, which is reported.
        for (const QString& key : actualOrder)
            if (expectedOrder.contains(key))
                common << key;
        for (const QString& key : expectedOrder)
            if (actualOrder.contains(key))
                expectedCommon << key;
        if (common != expectedCommon)
            differences << QStringLiteral("The fields of the table %1 are in another order.").arg(table.name);
        // WITHOUT ROWID comes after the closing bracket, so it is looked for in the whole
        // normalised statement.
        if (normalised(it->second).contains(QLatin1String("WITHOUT ROWID")))
            differences << QStringLiteral("The table %1 is a table without row ids.").arg(table.name);
    }
    // Every index the reference creates must exist under the same name with the same statement
    // after normalising.
    for (auto it = ours.constBegin(); it != ours.constEnd(); ++it) {
        if (it->first != QLatin1String("index"))
            continue;
        const auto there = found.constFind(it.key());
        if (there == found.constEnd())
            differences << QStringLiteral("The index %1 is missing.").arg(it.key());
        else if (normalised(there->second) != normalised(it->second))
            differences << QStringLiteral("The index %1 is defined as \"%2\" instead of \"%3\".")
                               .arg(it.key(), normalised(there->second), normalised(it->second));
    }
    // Extra tables are reported here; indexes present only in the file are not reported.
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        if (!ours.contains(it.key()) && it->first == QLatin1String("table"))
            differences << QStringLiteral("The table %1 is not ours.").arg(it.key());
    // Tables and triggers are compared above; a trigger would change what a write does.
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        if (it->first == QLatin1String("trigger") || it->first == QLatin1String("view"))
            differences << QStringLiteral("The %1 %2 is not ours.").arg(it->first, it.key());
    return differences;
}

// Reads size bytes from offset as an unsigned big-endian number, the byte order of the SQLite
// header; e.g. the bytes 0x10 0x00 give 4096.
quint32 bigEndian(const QByteArray& bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// A file shorter than the pages its header counts was cut off.
QString truncation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The SQLite header is the first 100 bytes of the file.
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return QStringLiteral("The file is %1 bytes long, shorter than its own header: it was cut off.")
            .arg(file.size());
    quint64 pageSize = bigEndian(header, 16, 2);
    // The page size is stored in two bytes at offset 16, and the value 1 stands for 65536, which
    // two bytes cannot hold.
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 changeCounter = bigEndian(header, 24, 4);
    const quint64 pages = bigEndian(header, 28, 4);
    const quint32 validFor = bigEndian(header, 92, 4);
    // The page count at offset 28 is trusted only when the change counter at 24 equals the
    // version-valid-for number at 92; otherwise the header's page count is stale.
    if (changeCounter != validFor || pages == 0)
        return QString(); // the page count is not kept in this header: SQLite counts the file itself
    // Example: 25 pages of 4096 bytes expect 102400 bytes, so a 98304-byte file is reported cut
    // off; a file longer than expected is not reported.
    const quint64 expected = pages * pageSize;
    if (quint64(file.size()) < expected)
        return QStringLiteral(
                   "The file is %1 bytes long, but its header counts %2 pages of %3 bytes (%4 bytes): it was cut off.")
            .arg(file.size())
            .arg(pages)
            .arg(pageSize)
            .arg(expected);
    return QString();
}

} // namespace

namespace DatabaseFile {

bool isServer(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString shownName(const QString& location)
{
    if (!isServer(location))
        return location;
    QString shown = location;
    // user:secret@host and ?password=secret
    static const QRegularExpression userPassword(QStringLiteral("^([a-zA-Z]+://[^:/@?]*):[^@/?]*@"));
    static const QRegularExpression passwordParameter(QStringLiteral("([?&]password=)[^&]*"),
                                                      QRegularExpression::CaseInsensitiveOption);
    shown.replace(userPassword, QStringLiteral("\\1:***@"));
    // Example: ...?sslmode=x&password=pw becomes ...?sslmode=x&password=***, with the value ending
    // at the next '&'.
    shown.replace(passwordParameter, QStringLiteral("\\1***"));
    return shown;
}

bool build(const QString& path, const std::function<void(const QString&)>& fill, QString* error)
{
    const QFileInfo target(path);
    // isSymLink catches a dangling link, which exists() reports as absent; writing through it
    // would create its target.
    if (target.exists() || target.isSymLink())
        return fail(error, QStringLiteral("File already exists: ") + path);
    if (!target.absoluteDir().exists())
        return fail(error, QStringLiteral("Cannot create %1: the folder does not exist.").arg(path));
    // The temporary file is created empty and exclusively; SQLite takes an empty file as a new database.
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".new-XXXXXX"));
    // The file must outlive the QTemporaryFile object, so each failure path below removes it by
    // hand.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(error, QStringLiteral("Cannot create %1: %2").arg(path, temporary.errorString()));
    const QString temporaryPath = temporary.fileName();
    // Closed before SQLite opens the path by name.
    temporary.close();
    // fill may throw to give up; a std::exception is caught, the temporary file and its journal
    // are removed, and the exception's text becomes the error.
    try {
        if (!createTables(temporaryPath, error)) {
            removeWithJournal(temporaryPath);
            return false;
        }
        if (fill)
            fill(temporaryPath);
    } catch (const std::exception& e) {
        removeWithJournal(temporaryPath);
        return fail(error, QString::fromUtf8(e.what()));
    }
    // A failed publish, for instance on EEXIST, leaves the temporary name behind, so it is removed
    // here.
    if (!publish(temporaryPath, path, error)) {
        removeWithJournal(temporaryPath);
        return false;
    }
    return true;
}

bool create(const QString& location, QString* error)
{
    return isServer(location) ? PostgresSession::createSchema(location, error) : build(location, {}, error);
}

void remove(const QString& location)
{
    if (isServer(location))
        PostgresSession::dropSchema(location);
    else
        QFile::remove(location);
}

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Sound:
        return QStringLiteral("sound");
    case Verdict::Missing:
        return QStringLiteral("no such file");
    case Verdict::Locked:
        return QStringLiteral("locked");
    case Verdict::NeedsRecovery:
        return QStringLiteral("needs recovery");
    case Verdict::Damaged:
        return QStringLiteral("damaged");
    case Verdict::NotOurs:
        return QStringLiteral("not a fleet database");
    case Verdict::Problems:
        return QStringLiteral("problems found");
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

CheckResult inspect(const QString& path, int waitMs)
{
    CheckResult result;
    const QFileInfo info(path);
    // isFile is false both for a folder and for a path that does not exist, and both report
    // Missing.
    if (!info.isFile()) {
        result.verdict = Verdict::Missing;
        result.details << QStringLiteral("No such file: ") + path;
        return result;
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.verdict = Verdict::Missing;
            result.details << QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
            return result;
        }
        const QByteArray magic = file.read(16);
        if (magic != SqliteMagic) {
            // A file shorter than 16 bytes whose bytes are a prefix of the magic is taken as a
            // cut-off database; any other mismatch, an empty file included, is not a database.
            // Example: a 10-byte file holding "SQLite for" gives Damaged.
            result.verdict = info.size() > 0 && SqliteMagic.startsWith(magic) ? Verdict::Damaged : Verdict::NotOurs;
            result.details << (result.verdict == Verdict::Damaged
                                   ? QStringLiteral(
                                         "The file is %1 bytes long, shorter than its own header: it was cut off.")
                                         .arg(info.size())
                                   : QStringLiteral("The file is not a database."));
            return result;
        }
        if (const QString cut = truncation(path); !cut.isEmpty() && info.size() < 100) {
            result.verdict = Verdict::Damaged;
            result.details << cut;
            return result;
        }
    }

    const QString journal = path + QStringLiteral("-journal");
    // A non-empty journal before opening marks an interrupted write; QFileInfo reports size 0 for
    // a missing journal too.
    const bool journalBefore = QFileInfo(journal).size() > 0;
    // Opened for writing where possible: the first read then rolls back an
    // interrupted write, as the next workstation to open the file would.
    const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                             nullptr);
    if (rc != SQLITE_OK) {
        result.verdict = Verdict::Missing;
        result.details
            << QStringLiteral("Cannot open %1: %2").arg(path, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return result;
    }
    // With extended codes on, the switch below masks the result to its family while sqlite3_errstr
    // still names the exact error.
    sqlite3_extended_result_codes(db, 1);
    // Double-quoted strings are refused as literals in both queries and schema, so a quoted name
    // that matches nothing fails instead of quietly becoming text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Locks held by another connection are retried for up to waitMs before BUSY is returned.
    sqlite3_busy_timeout(db, waitMs);
    // Closes the connection on every return from here on.
    struct Closes {
        sqlite3* db;
        ~Closes() { sqlite3_close(db); }
    } closes{db};

    QStringList rows;
    // The first read after the open takes the locks and performs any rollback of a journal, so its
    // failure is what classifies the file.
    rc = query(db, QStringLiteral("PRAGMA application_id"), &rows);
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errstr(rc));
        // Masking gives the primary code: e.g. SQLITE_IOERR_SHORT_READ falls into the SQLITE_IOERR
        // case.
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            result.verdict = Verdict::Locked;
            result.details
                << QStringLiteral(
                       "Another workstation held a lock on the file for %1 s; nothing was checked. Try again later.")
                       .arg(waitMs / 1000.0);
            return result;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            // A journal seen before the open and an open that cannot write together mean the read
            // was refused for want of a rollback, so that cause is reported instead of a plain
            // read error.
            if (journalBefore) {
                result.verdict = Verdict::NeedsRecovery;
                result.details << QStringLiteral(
                                      "An interrupted write left the journal %1, which must be rolled back "
                                      "before the file can be read, and this check cannot write to the file or "
                                      "its folder.")
                                      .arg(QFileInfo(journal).fileName())
                               << QStringLiteral(
                                      "Keep the journal next to the file, and run this check again, or start "
                                      "Motrino once, as a user who can write to the folder: that rolls it back.");
                return result;
            }
            // Without a journal these codes fall through to the Missing report below.
            break;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_IOERR:
            result.verdict = Verdict::Damaged;
            result.details << message;
            if (const QString cut = truncation(path); !cut.isEmpty())
                result.details << cut;
            return result;
        default:
            break;
        }
        result.verdict = Verdict::Missing;
        result.details << QStringLiteral("Cannot read %1: %2").arg(path, message);
        return result;
    }
    // A journal that was non-empty before and now reads size 0, or is gone, means the first read
    // rolled it back.
    result.recovered = journalBefore && QFileInfo(journal).size() == 0;
    if (result.recovered)
        result.details << QStringLiteral("An interrupted write was rolled back.");
    if (rows.value(0) != QString::number(Schema::ApplicationId)) {
        result.verdict = Verdict::NotOurs;
        result.details << QStringLiteral("The file is a database, but not a fleet database.");
        return result;
    }

    // The remaining checks all run and collect details, and the verdict is chosen from these flags
    // at the end.
    bool damaged = false, notOurs = false, problems = false;
    if (const QString cut = truncation(path); !cut.isEmpty()) {
        damaged = true;
        result.details << cut;
    }
    // schemaOf reuses rc for its own result, and a failure there means the schema itself could not
    // be read.
    const auto schema = schemaOf(db, &rc);
    if (rc != SQLITE_DONE) {
        damaged = true;
        result.details << QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        const QStringList differences = schemaDifferences(schema);
        notOurs = !differences.isEmpty();
        result.details << differences;
    }
    rows.clear();
    // A file made elsewhere may use WAL; that is flagged as a problem, not as damage.
    if (query(db, QStringLiteral("PRAGMA journal_mode"), &rows) == SQLITE_DONE
        && rows.value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        problems = true;
        result.details << QStringLiteral("The file uses WAL journaling, which does not work on a shared drive.");
    }
    rows.clear();
    // integrity_check(10) stops after ten errors, and a sound file returns the single row "ok".
    rc = query(db, QStringLiteral("PRAGMA integrity_check(10)"), &rows);
    if (rc != SQLITE_DONE) {
        damaged = true;
        result.details << QString::fromUtf8(sqlite3_errstr(rc));
    } else if (rows.value(0) != QLatin1String("ok")) {
        damaged = true;
        // The error rows SQLite returned follow the summary line.
        result.details << QStringLiteral("database disk image is malformed") << rows;
    }
    // The data checks run only on a schema that matches ours, because their queries name our
    // tables and fields.
    if (!damaged && !notOurs) {
        rows.clear();
        // foreign_key_check returns one row per violating row, so the row count is the number of
        // rows whose link points to no existing row.
        if (query(db, QStringLiteral("PRAGMA foreign_key_check"), &rows) != SQLITE_DONE) {
            problems = true;
            result.details << QStringLiteral("The links between the tables could not be checked.");
        } else if (!rows.isEmpty()) {
            problems = true;
            result.details << QStringLiteral("%1 rows refer to vehicles that do not exist.").arg(rows.size());
        }
        // A detail row without any vehicle passes the link check, yet no window can show or delete it.
        for (const TableDef& table : Schema::tables()) {
            // Only tables whose master is Vozilo_Osnovno are scanned for rows with an empty link
            // field.
            if (table.masterTable != QLatin1String("Vozilo_Osnovno"))
                continue;
            rows.clear();
            // A query that fails here adds nothing and leaves the flag as it was.
            if (query(
                    db,
                    QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" IS NULL").arg(table.name, table.linkField),
                    &rows)
                    == SQLITE_DONE
                && rows.value(0).toInt() > 0) {
                problems = true;
                result.details << QStringLiteral("%1 rows of %2 belong to no vehicle.").arg(rows.value(0), table.name);
            }
        }
    }
    // The worst flag wins: Damaged over NotOurs, NotOurs over Problems, and Sound only when none
    // is set.
    result.verdict = damaged ? Verdict::Damaged
        : notOurs            ? Verdict::NotOurs
        : problems           ? Verdict::Problems
                             : Verdict::Sound;
    return result;
}

QStringList check(const QString& location)
{
    if (isServer(location))
        return PostgresSession::checkDatabase(location);
    const CheckResult result = inspect(location);
    // A sound file yields an empty list; otherwise the verdict text comes first, followed by the
    // details.
    if (result.verdict == Verdict::Sound)
        return {};
    return QStringList{verdictText(result.verdict)} + result.details;
}

QStringList createStatements() { return SqliteSession::createStatements(); }

} // namespace DatabaseFile
