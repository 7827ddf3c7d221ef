/*
 * Builds the dossier's layout once, then paints its pages through a Qt PDF writer inside the write
 * callback of DocumentFile, which supplies the file device and takes failures through `why`. Pages
 * are painted in order, and a new page is started before every page but the first.
 */
#include "report/DossierPdf.h"

#include "data/DocumentFile.h"
#include "report/DossierLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

bool DossierPdf::write(const Dossier& dossier, const QString& path, QString* error)
{
    const DossierLayout layout(dossier);

    // Written whole under a new name, then renamed: a link planted under the
    // dossier's name is refused, never followed.
    return DocumentFile::write(
        path,
        [&](QIODevice& file, QString* why) {
            QPdfWriter writer(&file);
            // One device pixel per layout unit puts the layout's coordinates on the A4 page
            // without scaling, and zero margins put the painter's origin at the page's top left,
            // where layout units start.
            writer.setResolution(int(DossierLayout::UnitsPerInch));
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            writer.setTitle(dossier.title);
            writer.setCreator(QStringLiteral("Motrino"));
            QPainter painter;
            if (!painter.begin(&writer)) {
                *why = QStringLiteral("The PDF document could not be started.");
                return false;
            }
            for (int i = 0; i < layout.pageCount(); ++i) {
                if (i > 0)
                    writer.newPage();
                layout.paintPage(i, painter);
            }
            if (!painter.end()) {
                *why = QStringLiteral("The PDF document could not be finished.");
                return false;
            }
            return true;
        },
        error);
}
