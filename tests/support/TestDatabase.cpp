#include "TestDatabase.h"

#include "DatabaseFile.h"

#include <QDir>
#include <sqlite3.h>
#include <stdexcept>

TestDatabase::TestDatabase()
    : m_previousDir(QDir::currentPath())
{
    QString error;
    if (!DatabaseFile::create(path(), &error))
        throw std::runtime_error(error.toStdString());
    QDir::setCurrent(m_dir.path());
}

TestDatabase::~TestDatabase()
{
    QDir::setCurrent(m_previousDir);
}

QString TestDatabase::path() const
{
    return m_dir.filePath(QStringLiteral("garvik.dbfx"));
}

namespace {
sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    return db;
}
} // namespace

void TestDatabase::exec(const QString& sql) const
{
    sqlite3* db = openRaw(path());
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const QString text = message ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(("SQL failed: " + text + " in " + sql).toStdString());
}

QString TestDatabase::scalar(const QString& sql) const
{
    sqlite3* db = openRaw(path());
    sqlite3_stmt* stmt = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}
