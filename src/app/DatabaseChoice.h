#pragma once

#include <QString>
#include <QStringList>

// Which database the program opens: "--database LOCATION" (or
// "--database=LOCATION") on the command line, else the environment variable
// MOTRINO_DATABASE, else "garvik.dbfx" in the working directory. A location
// is a PostgreSQL connection URL or the path of a database file.
struct DatabaseChoice {
    QString location; // what the connection opens
    QString error; // a command line that names no database

    static DatabaseChoice fromCommandLine(const QStringList& arguments, const QString& environment);
};
