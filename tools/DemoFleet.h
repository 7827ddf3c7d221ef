#pragma once

#include <QColor>
#include <QDate>
#include <QString>

class DatabaseSession;

// Fills a new fleet database: the first account, and optionally a believable
// demo fleet with rows in every detail table, sized for a demo or a benchmark.
class DemoFleet {
public:
    struct Options {
        int vehicles = 30;
        int rowsPerTable = 6; // the most rows per vehicle in each detail table
        bool variableRows = true; // 2..rowsPerTable rows per vehicle instead of exactly rowsPerTable
        bool pictures = true;
        bool demoUsers = true; // the accounts "Ana" and "Marko" beside "Administrator"
        QDate today = QDate::currentDate();
        quint32 seed = 20261212;
    };

    // Creates the database, a file or the tables in a server database (refusing
    // an existing one), and fills it. False with *error on failure, and nothing left behind.
    static bool createFile(const QString& location, const Options& options, QString* error);

    static void addAccounts(DatabaseSession& session, bool withDemoUsers);
    static void addFleet(DatabaseSession& session, const Options& options);
    // A small bitmap of a car drawn here, as the bytes of a .bmp file.
    static QByteArray drawPicture(const QColor& body, int variant);
};
