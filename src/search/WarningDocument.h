#pragma once

#include "search/WarningKind.h"

#include "data/DateTime.h"
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

class Dataset;
struct Ports;

// The plain text list that every warning run produces: "temp.txt" in the
// working directory, UTF-8, each line ended by CR LF. The file is created
// anew when the run starts (so a run that cannot write is refused before
// anything moves) and filled when the run ends. A document that is not
// finished, because the run stopped on an error, is removed again, so no
// half list is ever left for someone to open later.
class WarningDocument {
public:
    static QString fileName() { return QStringLiteral("temp.txt"); }

    WarningDocument() = default;
    WarningDocument(const WarningDocument&) = delete;
    WarningDocument& operator=(const WarningDocument&) = delete;
    ~WarningDocument();

    // Starts the document. When its name in the working folder is a link, a
    // folder or anything but a plain file, the user reads "Cannot write to
    // disk!" with the reason, and false is returned.
    bool create(const Ports& ports);

    // The header line of the kind followed by one empty line.
    void writeHeader(const QString& headerLine);
    // The next numbered line for the current vehicle of the table.
    void writeVehicle(const Dataset& vehicles, const QStringList& details);
    int lineCount() const { return m_count; }

    // Writes the file whole, replacing an older one (never through a link). A
    // failed write is reported like a refused start, the older file stays, and
    // false is returned.
    bool finish(const Ports& ports);
    // Drops the document (a run that stopped part way).
    void discard();

    // --- the text of the document -------------------------------------------
    static QString intervalHeader(WarningKind kind, const QDate& first, const QDate& last);
    static QString maintenanceHeader(qint32 distance);
    // "%02d. %-11s %-15s %-11s (details joined by ", ")"; widths count characters.
    static QString vehicleLine(int number, const QString& brand, const QString& type, const QString& plates,
                               const QStringList& details);
    static QString dateText(const QDate& date);
    static QString dateText(const DateTime& value) { return dateText(value.date()); }
    // Pads with spaces on the right to at least `width` characters (not UTF-16 units).
    static QString padRight(const QString& text, int width);

private:
    void appendLine(const QString& line);

    QByteArray m_content;
    int m_count = 0;
    bool m_open = false;
};
