/*
 * Implements the costs command: parses an optional database file and --from/--to dates, opens the
 * database through a TDM1 data module wired to console ports, computes the fleet cost rows for the
 * period and writes them as CSV to standard output. Messages from the data module go to standard
 * error, and any question is answered No. Bad usage returns 2; an unreadable database, a costs
 * error or a failed write returns 1.
 */
#include "tools/CostsCommand.h"

#include "costs/CostsCsv.h"
#include "costs/CostsError.h"
#include "costs/FleetCosts.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/DatabaseFile.h"
#include "data/TDM1.h"
#include "ports/AppControl.h"
#include "ports/Messages.h"
#include "ports/Ports.h"

#include <QDir>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

// Messages of the load routines go to standard error, prefixed like every other.
class ConsoleMessages : public Messages {
public:
    void error(const QString& text, const QString&) override { say(text); }
    void warning(const QString& text, const QString&) override { say(text); }
    void information(const QString& text, const QString&) override { say(text); }
    // Each question is printed and answered No, so the tool never waits for input.
    bool confirm(const QString& text, const QString&) override
    {
        say(text);
        return false;
    }
    bool askOkCancel(const QString& text, const QString& title) override { return confirm(text, title); }

private:
    static void say(const QString& text) { QTextStream(stderr) << "motrino-db: " << text << "\n"; }
};

// A console tool has no application to end: the caller stops on ApplicationEnded.
class ConsoleAppControl : public AppControl {
public:
    // Does nothing; the data module's ApplicationEnded is caught in costsCommand and turned into
    // exit 1.
    void endApplication() override { }
};

int usage(const QString& text)
{
    QTextStream(stderr) << "motrino-db: " << text
                        << "\nUsage: motrino-db costs [FILE] [--from yyyy-MM-dd] [--to yyyy-MM-dd]\n";
    return 2;
}

} // namespace

int costsCommand(const QStringList& arguments)
{
    QString file;
    CostPeriod period;
    for (int i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        QString value;
        // Both "--from 2024-01-05" and "--from=2024-01-05" are accepted, and likewise for --to.
        const bool isFrom = argument == QLatin1String("--from") || argument.startsWith(QLatin1String("--from="));
        const bool isTo = argument == QLatin1String("--to") || argument.startsWith(QLatin1String("--to="));
        if (isFrom || isTo) {
            // With "=", the value is the text after it; otherwise the next argument is consumed as
            // the value.
            const qsizetype equals = argument.indexOf(u'=');
            if (equals >= 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                return usage(QStringLiteral("%1 needs a date.").arg(argument));
            }
            const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            // The value must parse and be exactly ten characters long, e.g. "2024-01-05".
            if (!date.isValid() || value.size() != 10)
                return usage(QStringLiteral("\"%1\" is not a date of the form yyyy-MM-dd.").arg(value));
            (isFrom ? period.from : period.to) = date;
        } else if (argument.startsWith(QLatin1String("-")) && argument.size() > 1) {
            return usage(QStringLiteral("unknown option \"%1\".").arg(argument));
        } else if (file.isEmpty()) {
            file = argument;
        } else {
            return usage(QStringLiteral("too many arguments."));
        }
    }
    // Checked only when both bounds are given; equal dates make a one-day period.
    if (!period.from.isNull() && !period.to.isNull() && period.from > period.to)
        return usage(QStringLiteral("the period ends (--to) before it begins (--from)."));
    // With no file argument, the connection's default file name is used.
    if (file.isEmpty())
        file = QString::fromLatin1(Connection::DefaultFileName);

    ConsoleMessages messages;
    ConsoleAppControl app;
    Ports ports;
    ports.messages = &messages;
    ports.app = &app;
    try {
        TDM1 dm(ports);
        // A file is named from the working directory; a server's URL stays as it is.
        dm.Konekcija.setFileName(DatabaseFile::isServer(file) ? file : QDir::current().absoluteFilePath(file));
        // Opened once first, so that a file that cannot be read is named with the reason.
        try {
            dm.Konekcija.open();
            dm.Konekcija.close();
        } catch (const DatabaseError& e) {
            QTextStream(stderr) << "motrino-db: cannot read " << DatabaseFile::shownName(file) << ": " << e.text()
                                << "\n";
            return 1;
        }
        for (Dataset* table :
             {&dm.TVozilo_Osnovno, &dm.TOdrz, &dm.TPopravci, &dm.TOsigPreg, &dm.TOstali, &dm.TKilometri, &dm.TLeasing})
            dm.open(*table);
        const std::vector<FleetCostRow> rows = FleetCosts::compute(dm, period);
        // Built whole before anything is written, so a failure leaves no half table.
        const QByteArray csv = CostsCsv::fleet(rows, QLocale(), CostsCsv::Numbers::Plain, QStringLiteral("\n"));
        // A short write or a failed flush, as with a closed pipe, gives exit 1 with a message.
        if (std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout) != size_t(csv.size())
            || std::fflush(stdout) != 0) {
            QTextStream(stderr) << "motrino-db: cannot write to standard output.\n";
            return 1;
        }
        return 0;
    } catch (const ApplicationEnded&) {
        return 1;
    } catch (const CostsError& e) {
        QTextStream(stderr) << "motrino-db: " << e.text() << "\n";
        return 1;
    }
}
