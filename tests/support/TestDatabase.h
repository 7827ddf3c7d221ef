#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh database "garvik.dbfx" in a temporary folder that becomes the
// working directory for the test's lifetime (the old one is restored after).
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    QString dir() const { return m_dir.path(); }
    QString path() const;
    // Runs SQL straight on the file (fixtures and checks, outside the program's own routines).
    void exec(const QString& sql) const;
    // First column of the first row of a query, as text; empty when no row.
    QString scalar(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};
