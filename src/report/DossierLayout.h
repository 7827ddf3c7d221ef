#pragma once

#include "report/Dossier.h"
#include "report/ReportFonts.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

class QPaintDevice;
class QPainter;

// One thing drawn on a page, in layout units (1/1200 inch from the page's top left).
struct LayoutItem {
    enum class Kind {
        Fill,
        Rule,
        Text,
        Shadow,
        Picture,
        Frame
    };
    Kind kind = Kind::Fill;
    QRectF rect;
    QColor color;
    ReportFonts::Style style = ReportFonts::Style::Cell;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    int picture = -1;
};

struct LayoutPage {
    QRectF body; // the page inside its margins
    QList<LayoutItem> items;
};

// A small band layout: the dossier is cut into bands (title, section heading,
// label lines, list heading, column heads, rows, totals, the note) that flow
// down A4 portrait pages. A band that does not fit goes to the next page; a
// list continued on a new page repeats its column heads; a heading never
// stays alone at the foot of a page. Long texts wrap inside their cells and
// bands grow with them, so nothing is cut off or drawn over.
//
// The layout is computed once and can then be painted on any device: a PDF
// writer for the file, an image in tests.
class DossierLayout {
public:
    explicit DossierLayout(const Dossier& dossier);

    static constexpr double UnitsPerInch = ReportFonts::UnitsPerInch;
    static QSizeF pageSize(); // A4 portrait

    int pageCount() const { return int(m_pages.size()); }
    const LayoutPage& page(int index) const { return m_pages.at(index); }

    // Paints a page with the painter in layout units.
    void paintPage(int index, QPainter& painter) const;
    // Paints a page scaled to fill the device (an image of the page's proportions).
    void paintPage(int index, QPaintDevice& device) const;

private:
    class Flow;
    void layOutTitle(Flow& flow, const Dossier& dossier);
    void layOutSection(Flow& flow, const DossierSection& section);
    void layOutList(Flow& flow, const DossierList& list);
    void layOutNote(Flow& flow, const Dossier& dossier);
    double headingBand(Flow& flow, const QString& heading, bool measureOnly);

    QList<LayoutPage> m_pages;
    std::array<QImage, 3> m_pictures;
    double m_labelWidth[2] = {0, 0};
};
