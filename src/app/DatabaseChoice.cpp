#include "app/DatabaseChoice.h"

#include "data/Connection.h"
#include "data/DatabaseFile.h"

#include <QDir>

DatabaseChoice DatabaseChoice::fromCommandLine(const QStringList& arguments, const QString& environment)
{
    DatabaseChoice choice;
    QString given = environment;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--database")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                choice.error = QStringLiteral("--database needs a database: a file or a postgresql:// URL.");
                return choice;
            }
            given = arguments[++i];
        } else if (a.startsWith(QLatin1String("--database="))) {
            given = a.mid(int(qstrlen("--database=")));
            if (given.isEmpty()) {
                choice.error = QStringLiteral("--database needs a database: a file or a postgresql:// URL.");
                return choice;
            }
        }
    }
    if (given.isEmpty()) {
        // The default stays relative: it is found in the working directory of every open.
        choice.location = QString::fromLatin1(Connection::DefaultFileName);
    } else if (DatabaseFile::isServer(given)) {
        choice.location = given;
    } else {
        // A file named on purpose stays that file, wherever a dialog moves the working directory.
        choice.location = QDir::current().absoluteFilePath(given);
    }
    return choice;
}
