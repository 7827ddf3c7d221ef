#pragma once

#include "report/Dossier.h"

#include <QString>

// Writes a dossier as an A4 PDF document with its fonts embedded.
class DossierPdf {
public:
    // Replaces the file only once the whole document was written; on failure
    // an existing file stays as it was and `error` says why.
    static bool write(const Dossier& dossier, const QString& path, QString* error = nullptr);
};
