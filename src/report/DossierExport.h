#pragma once

#include <QString>

class TDM1;

// "Export to PDF": writes the dossier of the vehicle selected in the fleet
// list to "<plates>.pdf" in the working directory and asks the desktop to
// open it.
class DossierExport {
public:
    explicit DossierExport(TDM1& dm);

    // The command. Does nothing when the fleet list shows no vehicle; a file
    // that cannot be written is reported and nothing is opened.
    void IzvjestajClick();

    // The plates as a file name in the working directory: characters that no
    // file name can hold, or that would lead out of the folder, become "_".
    static QString fileNameFor(const QString& plates);

    // Builds the current vehicle's dossier and writes it to `path`, without
    // asking anything or opening it (also what the benchmark times).
    static bool writeDossier(TDM1& dm, const QString& path, QString* error = nullptr);

private:
    TDM1& m_dm;
};
