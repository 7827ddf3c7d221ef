#include "DossierPdf.h"

#include "DossierLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

bool DossierPdf::write(const Dossier& dossier, const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    const DossierLayout layout(dossier);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(DossierLayout::UnitsPerInch));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(dossier.title);
        writer.setCreator(QStringLiteral("Motrino"));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("The PDF document could not be started."));
        for (int i = 0; i < layout.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            layout.paintPage(i, painter);
        }
        if (!painter.end())
            return fail(QStringLiteral("The PDF document could not be finished."));
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
