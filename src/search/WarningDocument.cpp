/*
 * Collects a warning list in memory and writes it to disk in one piece. A run calls create, then
 * writeHeader, writeVehicle for each listed vehicle, and finish. Until finish the file is not
 * written, and a document destroyed while still open is discarded. The static helpers format the
 * headers, dates as dd.MM.yyyy and fixed-width vehicle columns, counting characters rather than
 * UTF-16 units.
 */
#include "search/WarningDocument.h"

#include "data/Dataset.h"
#include "data/DocumentFile.h"
#include "data/Fields.h"
#include "ports/Messages.h"
#include "ports/Ports.h"

namespace {

const char* const CannotWrite = "Cannot write to disk!";

void reportCannotWrite(const Ports& ports, const QString& why = QString())
{
    // A non-empty reason goes below the fixed message after one blank line; an empty one leaves
    // the message alone.
    ports.messages->error(QString::fromLatin1(CannotWrite) + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why),
                          QStringLiteral("Error"));
}

} // namespace

WarningDocument::~WarningDocument()
{
    if (m_open)
        discard();
}

bool WarningDocument::create(const Ports& ports)
{
    // A link or a folder planted under the name is refused before the run, and left as it is.
    if (const QString refused = DocumentFile::refusal(fileName()); !refused.isEmpty()) {
        reportCannotWrite(ports, refused);
        return false;
    }
    // Each create starts a fresh document, so both the content and the vehicle numbering start
    // over.
    m_open = true;
    m_content.clear();
    m_count = 0;
    return true;
}

void WarningDocument::appendLine(const QString& line)
{
    m_content += line.toUtf8();
    m_content += "\r\n";
}

void WarningDocument::writeHeader(const QString& headerLine)
{
    appendLine(headerLine);
    appendLine(QString());
}

void WarningDocument::writeVehicle(const Dataset& vehicles, const QStringList& details)
{
    // Numbering starts at 1 because the count is raised before the line is built.
    ++m_count;
    appendLine(vehicleLine(m_count, vehicles.text(Fields::Vozilo_Osnovno::Marka_Vozila),
                           vehicles.text(Fields::Vozilo_Osnovno::Tip_Vozila),
                           vehicles.text(Fields::Vozilo_Osnovno::Registracija), details));
}

bool WarningDocument::finish(const Ports& ports)
{
    // Cleared before writing, so even a failed write counts as finished and the destructor does
    // not discard it again.
    m_open = false;
    QString why;
    if (DocumentFile::write(fileName(), m_content, &why))
        return true;
    reportCannotWrite(ports, why);
    return false;
}

void WarningDocument::discard()
{
    // Nothing reached the disk yet: the document is written whole by finish().
    m_open = false;
    m_content.clear();
}

QString WarningDocument::intervalHeader(WarningKind kind, const QDate& first, const QDate& last)
{
    QString pattern;
    switch (kind) {
    case WarningKind::Insurance:
        pattern = QStringLiteral("Vehicle insurance policy that expires at the interval (%1 - %2):");
        break;
    case WarningKind::FireExtinguisher:
        pattern = QStringLiteral("Vehicle fire extinguishers which will expire in the interval (%1 - %2):");
        break;
    case WarningKind::MotTest:
        pattern = QStringLiteral("MOT test which expires in the interval (%1 - %2):");
        break;
    case WarningKind::Maintenance:
        // The maintenance list takes its header from maintenanceHeader, so this kind throws
        // std::invalid_argument.
        throw std::invalid_argument("The maintenance list has a distance header");
    }
    return pattern.arg(dateText(first), dateText(last));
}

QString WarningDocument::maintenanceHeader(qint32 distance)
{
    return QStringLiteral("Vehicles that must perform annual maintenance in %1 km/miles:").arg(distance);
}

QString WarningDocument::vehicleLine(int number, const QString& brand, const QString& type, const QString& plates,
                                     const QStringList& details)
{
    // Example: number 7 with brand "Fiat" starts "07. Fiat" followed by 7 spaces. Numbers from 100
    // up keep all their digits because rightJustified does not truncate.
    return QString::number(number).rightJustified(2, QLatin1Char('0')) + QStringLiteral(". ") + padRight(brand, 11)
        + QLatin1Char(' ') + padRight(type, 15) + QLatin1Char(' ') + padRight(plates, 11) + QStringLiteral(" (")
        + details.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString WarningDocument::dateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString WarningDocument::padRight(const QString& text, int width)
{
    // A character outside the basic plane takes two UTF-16 units but one place.
    int characters = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++characters;
    // Example: "Opel" at width 11 gets 7 spaces, while text already at or above the width comes
    // back uncut.
    return characters >= width ? text : text + QString(width - characters, QLatin1Char(' '));
}
