#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class Connection;

// A fresh fleet database for one test, in a temporary folder that becomes
// the working directory for the test's lifetime (the old one is restored
// after). The database is the file "garvik.dbfx" there, or, when the test
// runs with MOTRINO_TEST_ENGINE=postgres, a new database on the test server
// that the test run started (tests/support/pg_cluster.sh).
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    // This test process runs against the server.
    static bool onServer();
    // A URL on the test server for a database of the given name (which need not exist).
    static QString serverUrl(const QString& database);

    QString dir() const { return m_dir.path(); }
    QString path() const; // the file, for the SQLite engine
    // What a connection opens: the file name or the server URL.
    QString location() const;
    // Points a data module's connection at this database.
    void attach(Connection& connection) const;

    // Runs SQL straight on the database (fixtures and checks, outside the
    // program's own routines). Names of the schema are written bare, as the
    // file knows them; for the server they are quoted to keep their case.
    // SQL the engine refuses fails the running test function with the
    // statement and the engine's reason (outside a test it throws).
    void exec(const QString& sql) const;
    // First column of the first row of a query, as text; empty when no row.
    QString scalar(const QString& sql) const;
    // First column of every row.
    QStringList column(const QString& sql) const;

    // Holds every table as another workstation in the middle of its own
    // write would, until the returned handle is dropped.
    std::shared_ptr<void> holdWriteLock() const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    QString m_serverDatabase;
};
