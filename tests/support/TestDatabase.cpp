/*
 * Gives each test its own database: either a SQLite file in a temporary folder or, when an
 * environment variable selects the server, a fresh PostgreSQL database. Raw SQL is run on it for
 * fixtures and checks, and every exec or column call opens its own connection and closes it again.
 * On the server, schema names get quoted to keep their case, and key sequences are moved past
 * explicitly written IDs. SQL refused by either engine becomes a test failure carrying the
 * engine's reason and the statement as written. holdWriteLock returns a handle whose lifetime
 * keeps every table locked.
 */
#include "support/TestDatabase.h"

#include "data/Connection.h"
#include "data/DatabaseFile.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Throws when the variable is unset, since it is the only way a server run learns the cluster's
// socket folder.
QString serverDir()
{
    const QString dir = qEnvironmentVariable("MOTRINO_TEST_POSTGRES_DIR");
    if (dir.isEmpty())
        throw std::runtime_error(
            "MOTRINO_TEST_ENGINE=postgres needs MOTRINO_TEST_POSTGRES_DIR, the socket folder of a cluster "
            "started by tests/support/pg_cluster.sh (ctest starts one)");
    return dir;
}

// Table and field names in quotes, outside string literals, so that the
// server keeps their letter case.
QString quoteSchemaNames(const QString& sql)
{
    // Built once, on first use, from all tables, so a word naming any table or field anywhere in
    // the schema gets quoted.
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const TableDef& t : Schema::tables()) {
            all.insert(t.name);
            for (const FieldDef& f : t.fields)
                all.insert(f.name);
        }
        return all;
    }();
    QString out;
    for (int i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? sql.size() : end + 1;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString word = sql.mid(i, j - i);
            out += names.contains(word) ? u'"' + word + u'"' : word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The engine's reason for refusing a statement, and the statement.
std::string refusal(const QString& reason, const QString& sql)
{
    // Trimmed so that a trailing newline in the engine's message does not split the report.
    return QStringLiteral("SQL failed: %1\n   in: %2").arg(reason.trimmed(), sql).toStdString();
}

// A statement the server refused.
struct Refused : std::runtime_error {
    // Keeps the bare reason so that callers can rebuild the report around the unquoted SQL.
    Refused(const QString& reason, const QString& sql)
        : std::runtime_error(refusal(reason, sql))
        , reason(reason)
    {
    }
    QString reason;
};

struct ServerConnection {
    PGconn* conn;
    explicit ServerConnection(const QString& url)
        : conn(PQconnectdb(url.toUtf8().constData()))
    {
        // A failed connection throws a plain runtime_error, not Refused, so exec's catch lets it
        // pass.
        if (PQstatus(conn) != CONNECTION_OK) {
            const std::string reason = PQerrorMessage(conn);
            PQfinish(conn);
            throw std::runtime_error("cannot reach the test server: " + reason);
        }
    }
    ~ServerConnection() { PQfinish(conn); }
    // Every row's first column.
    QStringList run(const QString& sql) const
    {
        PGresult* r = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(r);
        // For a string with several statements, PQexec returns the result of the last one;
        // holdWriteLock relies on this.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const QString reason = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            throw Refused(reason, sql);
        }
        QStringList values;
        // Only the first column is read.
        for (int i = 0; i < PQntuples(r); ++i)
            values << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        return values;
    }
};

// SQL of a test that the engine refused: the running test function fails
// with the statement and the engine's reason and goes on with an empty
// result; a helper program outside a test stops.
void sqlFailed(const std::string& message)
{
    // Inside a test function, qFail records the failure and returns, so the caller goes on with an
    // empty result.
    if (!QTest::currentTestFunction())
        throw std::runtime_error(message);
    QTest::qFail(message.c_str(), __FILE__, __LINE__);
}

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    // Opens without the create flag, so the file made by DatabaseFile::create must already exist.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    // Waits up to 5000 ms for another connection's lock instead of failing at once. Foreign keys
    // are enabled per connection in SQLite.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    return db;
}

} // namespace

bool TestDatabase::onServer() { return qEnvironmentVariable("MOTRINO_TEST_ENGINE") == QLatin1String("postgres"); }

QString TestDatabase::serverUrl(const QString& database)
{
    return QStringLiteral("postgresql:///%1?host=%2&user=postgres").arg(database, serverDir());
}

TestDatabase::TestDatabase()
    : m_previousDir(QDir::currentPath())
{
    QString error;
    if (onServer()) {
        // The process ID keeps names apart across processes, and the serial keeps them apart
        // across tests of one process: the second test in process 4321 gets motrino_test_4321_2.
        static int serial = 0;
        m_serverDatabase = QStringLiteral("motrino_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        // Created from the maintenance database "postgres", since the new one does not exist yet.
        ServerConnection(serverUrl(QStringLiteral("postgres")))
            .run(QStringLiteral("CREATE DATABASE ") + m_serverDatabase);
    }
    if (!DatabaseFile::create(m_serverDatabase.isEmpty() ? path() : location(), &error))
        throw std::runtime_error(error.toStdString());
    // The working directory switches last, after creation through the absolute path; from then on,
    // relative file names such as temp.txt resolve inside the temporary folder.
    QDir::setCurrent(m_dir.path());
}

TestDatabase::~TestDatabase()
{
    // Restored in the body, before the QTemporaryDir member removes the folder.
    QDir::setCurrent(m_previousDir);
    if (!m_serverDatabase.isEmpty()) {
        try {
            // FORCE drops the database even while sessions are still connected; errors are
            // swallowed so the destructor never throws.
            ServerConnection(serverUrl(QStringLiteral("postgres")))
                .run(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const std::exception&) {
            // The whole cluster goes at the end of the run.
        }
    }
}

QString TestDatabase::path() const { return m_dir.filePath(QStringLiteral("garvik.dbfx")); }

QString TestDatabase::location() const
{
    return m_serverDatabase.isEmpty() ? QString::fromLatin1(Connection::DefaultFileName) : serverUrl(m_serverDatabase);
}

void TestDatabase::attach(Connection& connection) const { connection.setLocation(location()); }

void TestDatabase::exec(const QString& sql) const
{
    if (!m_serverDatabase.isEmpty()) {
        try {
            const ServerConnection server(location());
            server.run(quoteSchemaNames(sql));
            // Rows written with their own keys: the server's key sequences move past them,
            // as a file's keys do.
            for (const TableDef& t : Schema::tables())
                if (t.keyField == QLatin1String("ID"))
                    server.run(
                        QStringLiteral(
                            "SELECT setval(s, m) FROM (SELECT pg_get_serial_sequence('\"%1\"', 'ID')::regclass AS s,"
                            " (SELECT max(\"ID\") FROM \"%1\") AS m) x WHERE m > coalesce(pg_sequence_last_value(s), 0)")
                            .arg(t.name));
        } catch (const Refused& e) {
            // Reports the statement as the test wrote it, not the quoted form.
            sqlFailed(refusal(e.reason, sql));
        }
        return;
    }
    sqlite3* db = openRaw(path());
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // Prefers sqlite3_exec's own message and falls back to the connection's message, read before
    // closing.
    const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        sqlFailed(refusal(text, sql));
}

QStringList TestDatabase::column(const QString& sql) const
{
    if (!m_serverDatabase.isEmpty()) {
        try {
            return ServerConnection(location()).run(quoteSchemaNames(sql));
        } catch (const Refused& e) {
            sqlFailed(refusal(e.reason, sql));
            return {};
        }
    }
    sqlite3* db = openRaw(path());
    sqlite3_stmt* stmt = nullptr;
    QStringList result;
    // Prepares only the first statement; the length of -1 reads up to the terminating NUL.
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // SQLITE_DONE means every row was read, so a query without rows returns an empty list.
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        sqlFailed(refusal(reason, sql));
        return {};
    }
    return result;
}

// value(0) is an empty QString when there is no row.
QString TestDatabase::scalar(const QString& sql) const { return column(sql).value(0); }

std::shared_ptr<void> TestDatabase::holdWriteLock() const
{
    if (!m_serverDatabase.isEmpty()) {
        // Dropping the returned handle finishes the connection, which ends the open transaction
        // and releases the locks.
        auto server = std::make_shared<ServerConnection>(location());
        QStringList tables;
        for (const TableDef& t : Schema::tables())
            tables << u'"' + t.name + u'"';
        // EXCLUSIVE mode lets other sessions read but makes their writes wait.
        server->run(QStringLiteral("BEGIN; LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tables.join(u',')));
        return server;
    }
    sqlite3* db = openRaw(path());
    // BEGIN IMMEDIATE takes the write lock at once. The deleter rolls back, so nothing held this
    // way is ever written.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot lock the test database");
    }
    return std::shared_ptr<void>(db, [](void* raw) {
        auto* held = static_cast<sqlite3*>(raw);
        sqlite3_exec(held, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(held);
    });
}
