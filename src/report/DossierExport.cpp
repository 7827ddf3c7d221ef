/*
 * Runs the export-to-PDF command. It turns the current vehicle's plates into a file name and
 * builds and writes the dossier through DossierBuilder and DossierPdf. An out-of-memory or write
 * failure is reported through the Messages port; on success the file is handed to the Desktop
 * port.
 */
#include "report/DossierExport.h"

#include "data/Fields.h"
#include "data/TDM1.h"
#include "ports/Desktop.h"
#include "ports/Messages.h"
#include "report/DossierBuilder.h"
#include "report/DossierPdf.h"

#include <new>

DossierExport::DossierExport(TDM1& dm)
    : m_dm(dm)
{
}

QString DossierExport::fileNameFor(const QString& plates)
{
    QString name = plates;
    // Each character is replaced in place, so the name keeps its length. For example, "AB/12:3"
    // becomes "AB_12_3".
    for (QChar& c : name) {
        // Separators and NUL would leave the folder or cut the name; control
        // characters and the characters Windows reserves cannot stand in a
        // name on the shared drives the file may live on.
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"'
            || c == u'<' || c == u'>' || c == u'|' || c.unicode() == 0x7F)
            c = u'_';
    }
    // Only a leading ".." is rewritten, for example "..X" becomes "__X.pdf".
    if (name.startsWith(QStringLiteral("..")))
        name.replace(0, 2, QStringLiteral("__"));
    return name + QStringLiteral(".pdf");
}

bool DossierExport::writeDossier(TDM1& dm, const QString& path, QString* error)
{
    return DossierPdf::write(DossierBuilder::build(dm), path, error);
}

void DossierExport::IzvjestajClick()
{
    // With no vehicle row there are no plates to name the file after, so nothing is written or
    // shown.
    if (m_dm.TVozilo_Osnovno.recordCount() == 0)
        return;
    const Ports& ports = m_dm.ports();
    const QString name = fileNameFor(m_dm.TVozilo_Osnovno.text(Fields::Vozilo_Osnovno::Registracija));
    QString error;
    bool written = false;
    try {
        // Only std::bad_alloc is caught. It is reported as a memory error and nothing is opened;
        // write failures come back through the return value instead.
        written = writeDossier(m_dm, name, &error);
    } catch (const std::bad_alloc&) {
        ports.messages->error(QStringLiteral("Don't have enough memory!"), QStringLiteral("PDF"));
        return;
    }
    if (!written) {
        ports.messages->error(QStringLiteral("The dossier could not be written to \"%1\":\n%2").arg(name, error),
                              QStringLiteral("PDF"));
        return;
    }
    // Reached only after a successful write; the same relative name that was written is passed on.
    ports.desktop->openDocument(name);
}
