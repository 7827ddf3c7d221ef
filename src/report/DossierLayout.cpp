/*
 * Lays out a Dossier onto A4 pages once, in the constructor, as lists of positioned items, and
 * paints any page from those lists later. A Flow object tracks the current page and the y
 * position. Each layOut step first measures its block with TextBox, asks Flow::makeRoom for that
 * height, then adds fill, rule, frame, picture, shadow and text items and advances. The first part
 * (title, pictures, sections) has its own margins. A page break then starts the second part, whose
 * lists repeat their column heads on each page they continue onto, and the note comes last.
 * Decoded pictures live in m_pictures and items refer to them by index.
 */
#include "report/DossierLayout.h"

#include "report/TextBox.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

using Style = ReportFonts::Style;

// Converts millimetres and 96-dpi pixels to layout units. With UnitsPerInch u, mm(25.4) = u and
// px(96) = u.
constexpr double mm(double v) { return v * DossierLayout::UnitsPerInch / 25.4; }
// Sizes given in screen pixels of the original form designer (96 to the inch).
constexpr double px(double v) { return v * DossierLayout::UnitsPerInch / 96.0; }

const QColor lightGrey(0xD8, 0xD8, 0xD8);
const QColor veryLightGrey(0xF0, 0xF0, 0xF0);
const QColor rowRuleGrey(0xDD, 0xDD, 0xDD);
const QColor frameGrey(0xB0, 0xB0, 0xB0);

// The first part has a smaller bottom margin (5.08 mm) than the second part's even 12.7 mm on all
// sides.
const QMarginsF firstPartMargins(mm(12.7), mm(11.43), mm(12.7), mm(5.08));
const QMarginsF secondPartMargins(mm(12.7), mm(12.7), mm(12.7), mm(12.7));

constexpr double thinRule = mm(0.25);
constexpr double hairline = mm(0.1);
constexpr double cellPad = mm(1.5);
constexpr double rowPad = mm(0.6);

// The colour comes from the style; only the title's shadow copy overrides it afterwards.
LayoutItem text(const QRectF& rect, Style style, const QString& value, Qt::Alignment alignment = Qt::AlignLeft)
{
    LayoutItem item;
    item.kind = LayoutItem::Kind::Text;
    item.rect = rect;
    item.style = style;
    item.color = ReportFonts::color(style);
    item.text = value;
    item.alignment = alignment;
    return item;
}

// Shared by plain fills, rules, frames and picture slots, which differ only in kind and colour.
LayoutItem fill(const QRectF& rect, const QColor& color, LayoutItem::Kind kind = LayoutItem::Kind::Fill)
{
    LayoutItem item;
    item.kind = kind;
    item.rect = rect;
    item.color = color;
    return item;
}

// Pictures are drawn no finer than 300 dots to the inch, so a large bitmap
// does not swell the document.
QImage decodedPicture(const QByteArray& bytes, const QSizeF& box)
{
    // Empty or undecodable bytes give a null image, for which layOutTitle adds only the empty
    // frame.
    if (bytes.isEmpty())
        return QImage();
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return image;
    // The box at 300 dpi. The box is px(217) wide, which is 217/96 inch, so the width limit is
    // qRound(217 * 300 / 96) = 678 and the height limit is qRound(185 * 300 / 96) = 578.
    const QSize limit(qRound(box.width() * 300 / DossierLayout::UnitsPerInch),
                      qRound(box.height() * 300 / DossierLayout::UnitsPerInch));
    if (image.width() > limit.width() || image.height() > limit.height())
        image = image.scaled(limit.boundedTo(image.size()).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

} // namespace

// The running position: the page being filled and the height already used on it.
class DossierLayout::Flow {
public:
    explicit Flow(QList<LayoutPage>& pages)
        : m_pages(pages)
    {
    }

    // The body is the page size minus the margins. The margins are kept for pages that makeRoom
    // starts later, and y returns to the body top.
    void startPage(const QMarginsF& margins)
    {
        const QSizeF size = DossierLayout::pageSize();
        LayoutPage page;
        page.body = QRectF(margins.left(), margins.top(), size.width() - margins.left() - margins.right(),
                           size.height() - margins.top() - margins.bottom());
        m_pages.append(page);
        m_margins = margins;
        m_y = page.body.top();
    }
    // A page break; on a page that holds nothing yet it would only leave a blank page.
    void breakPage(const QMarginsF& margins)
    {
        // On an empty page only the stored margins change: they apply to the next page makeRoom
        // starts, while the current page keeps its own body.
        if (!atTop())
            startPage(margins);
        else
            m_margins = margins;
    }
    // Also true before any page exists; body() and the other accessors need at least one page.
    bool atTop() const { return m_pages.isEmpty() || m_y <= body().top(); }
    // True when a new page was started to make room.
    bool makeRoom(double height)
    {
        // A block that does not fit even on an empty page stays where it is, since a new page
        // would hold it no better.
        if (height <= remaining() || atTop())
            return false;
        startPage(m_margins);
        return true;
    }
    double remaining() const { return body().bottom() - m_y; }
    const QRectF& body() const { return m_pages.last().body; }
    double left() const { return body().left(); }
    double width() const { return body().width(); }
    double y() const { return m_y; }
    void advance(double height) { m_y += height; }
    void add(const LayoutItem& item) { m_pages.last().items.append(item); }

private:
    QList<LayoutPage>& m_pages;
    QMarginsF m_margins;
    double m_y = 0;
};

QSizeF DossierLayout::pageSize() { return QSizeF(mm(210), mm(297)); }

DossierLayout::DossierLayout(const Dossier& dossier)
{
    Flow flow(m_pages);
    // The first page has to exist before the label widths are computed, because they are capped by
    // flow.width().
    flow.startPage(firstPartMargins);
    // The label column of each half is as wide as its widest label in the
    // whole first part, within reason, so that the values of all sections line up.
    const QFont labelFont = ReportFonts::font(Style::Label);
    // Only the first two pairs of each line are measured, matching the two halves layOutSection
    // draws. The added mm(2) is the gap that layOutSection takes back out of the label cell.
    for (const DossierSection& section : dossier.sections)
        for (const QList<DossierPair>& line : section.lines)
            for (int k = 0; k < std::min<qsizetype>(2, line.size()); ++k)
                m_labelWidth[k] = std::max(m_labelWidth[k], TextBox::naturalWidth(line[k].label, labelFont) + mm(2));
    // Capped at a quarter of the body width, which is half of one half.
    for (double& w : m_labelWidth)
        w = std::min(w, flow.width() / 4);
    layOutTitle(flow, dossier);
    for (const DossierSection& section : dossier.sections)
        layOutSection(flow, section);
    // The first part always ends its page; the second starts on a fresh one.
    flow.breakPage(secondPartMargins);
    for (const DossierList& list : dossier.lists)
        layOutList(flow, list);
    layOutNote(flow, dossier);
}

// The title bar is the wrapped title height plus padding above and below plus the px(2) shadow
// offset. The white copy drawn px(2) lower therefore still lies inside the grey bar.
void DossierLayout::layOutTitle(Flow& flow, const Dossier& dossier)
{
    const QFont font = ReportFonts::font(Style::Title);
    const double pad = mm(1.5);
    const double shadow = px(2);
    const QRectF textRect(flow.left() + pad, flow.y() + pad, flow.width() - 2 * pad,
                          TextBox::height(dossier.title, font, flow.width() - 2 * pad));
    const double barHeight = textRect.height() + 2 * pad + shadow;
    flow.add(fill(QRectF(flow.left(), flow.y(), flow.width(), barHeight), lightGrey));
    LayoutItem copy = text(textRect.translated(0, shadow), Style::Title, dossier.title, Qt::AlignHCenter);
    copy.kind = LayoutItem::Kind::Shadow;
    copy.color = Qt::white;
    flow.add(copy);
    flow.add(text(textRect, Style::Title, dossier.title, Qt::AlignHCenter));
    flow.advance(barHeight + mm(2));

    const QSizeF box(px(217), px(185));
    // Three boxes with four equal gaps, so the outer margins equal the spaces between boxes. When
    // the boxes are wider than the body the gap is 0.
    const double gap = std::max(0.0, (flow.width() - 3 * box.width()) / 4);
    for (int i = 0; i < 3; ++i) {
        const QRectF rect(QPointF(flow.left() + gap + i * (box.width() + gap), flow.y()), box);
        m_pictures[i] = decodedPicture(dossier.pictures[i], box);
        if (!m_pictures[i].isNull()) {
            LayoutItem picture = fill(rect, Qt::transparent, LayoutItem::Kind::Picture);
            picture.picture = i;
            flow.add(picture);
        }
        // The frame is added after the picture, so it is painted over the picture's edges.
        flow.add(fill(rect, frameGrey, LayoutItem::Kind::Frame));
    }
    flow.advance(box.height() + mm(3));
}

// Called twice per heading: once with measureOnly to reserve room, then once to place it, so both
// calls must give the same height. That height is at least px(24) plus the rule, and the text is
// centred in the grey band above the rule.
double DossierLayout::headingBand(Flow& flow, const QString& heading, bool measureOnly)
{
    const QFont font = ReportFonts::font(Style::Heading);
    const double pad = mm(1.5);
    const double textHeight = TextBox::height(heading, font, flow.width() - 2 * pad);
    const double height = std::max(px(24), textHeight + 2 * pad) + thinRule;
    if (measureOnly)
        return height;
    const double top = flow.y();
    flow.add(fill(QRectF(flow.left(), top, flow.width(), height - thinRule), lightGrey));
    flow.add(
        fill(QRectF(flow.left(), top + height - thinRule, flow.width(), thinRule), Qt::black, LayoutItem::Kind::Rule));
    const double textTop = top + (height - thinRule - textHeight) / 2;
    flow.add(text(QRectF(flow.left() + pad, textTop, flow.width() - 2 * pad, textHeight), Style::Heading, heading));
    flow.advance(height);
    return height;
}

void DossierLayout::layOutSection(Flow& flow, const DossierSection& section)
{
    const QFont labelFont = ReportFonts::font(Style::Label);
    const QFont valueFont = ReportFonts::font(Style::Value);
    const double gap = mm(2);
    const double halfWidth = flow.width() / 2;

    const double* labelWidth = m_labelWidth;

    // Label and value share their first baseline although their fonts differ.
    const double labelAscent = QFontMetricsF(labelFont).ascent();
    const double valueAscent = QFontMetricsF(valueFont).ascent();
    // The font with the smaller ascent is moved down by the difference so that both first
    // baselines line up. With ascents of 9 for the label and 11 for the value, labelDrop = 2 and
    // valueDrop = 0.
    const double labelDrop = std::max(0.0, valueAscent - labelAscent);
    const double valueDrop = std::max(0.0, labelAscent - valueAscent);

    struct Cell {
        QRectF label, value;
    };
    // Returns the line's height with rowPad above and below. When cells is given, it also records
    // the label and value rectangles, so one routine both measures for makeRoom and places the
    // items.
    auto measureLine = [&](const QList<DossierPair>& line, double top, QList<Cell>* cells) {
        double height = TextBox::lineHeight(labelFont);
        for (int k = 0; k < std::min<qsizetype>(2, line.size()); ++k) {
            const double x = flow.left() + k * halfWidth;
            // A single pair spans the whole width. In a two-pair line the left half gives up gap
            // before the right half starts at halfWidth.
            const double span = line.size() == 1 ? flow.width() : halfWidth - (k == 0 ? gap : 0);
            const double labelW = labelWidth[k] - gap;
            const double valueW = span - labelWidth[k];
            const double lh = TextBox::height(line[k].label, labelFont, labelW);
            const double vh = TextBox::height(line[k].value, valueFont, valueW);
            height = std::max({height, labelDrop + lh, valueDrop + vh});
            if (cells)
                cells->append(
                    {QRectF(x, top + labelDrop, labelW, lh), QRectF(x + labelWidth[k], top + valueDrop, valueW, vh)});
        }
        return height + 2 * rowPad;
    };

    // The heading is reserved together with the first line, so a heading is not left alone at the
    // foot of a page.
    const double firstLine = section.lines.isEmpty() ? 0 : measureLine(section.lines.first(), 0, nullptr);
    flow.makeRoom(headingBand(flow, section.heading, true) + firstLine);
    headingBand(flow, section.heading, false);
    flow.advance(mm(1));
    for (const QList<DossierPair>& line : section.lines) {
        flow.makeRoom(measureLine(line, 0, nullptr));
        QList<Cell> cells;
        // Measured again at the real position; the earlier call with top 0 only checked the room.
        const double height = measureLine(line, flow.y() + rowPad, &cells);
        for (int k = 0; k < cells.size(); ++k) {
            flow.add(text(cells[k].label, Style::Label, line[k].label));
            flow.add(text(cells[k].value, Style::Value, line[k].value));
        }
        flow.advance(height);
    }
    flow.advance(mm(2));
}

void DossierLayout::layOutList(Flow& flow, const DossierList& list)
{
    const QFont headFont = ReportFonts::font(Style::ColumnHead);
    const QFont cellFont = ReportFonts::font(Style::Cell);
    const QFont totalFont = ReportFonts::font(Style::Total);

    // Negative weights count as 0. Weights of 1, 2 and 1 on a 180-unit body give columns 45, 90
    // and 45 wide; if all weights are 0, every column gets width 0.
    double weights = 0;
    for (const DossierColumn& column : list.columns)
        weights += std::max(column.weight, 0.0);
    QList<double> xs, widths;
    double x = flow.left();
    for (const DossierColumn& column : list.columns) {
        const double w = weights > 0 ? flow.width() * std::max(column.weight, 0.0) / weights : 0;
        xs << x;
        widths << w;
        x += w;
    }
    // At least 1 unit, so TextBox always gets a positive width even for very narrow columns.
    auto innerWidth = [&](int c) { return std::max(widths[c] - 2 * cellPad, 1.0); };

    // Column heads: one band, as tall as the tallest head.
    double headHeight = TextBox::lineHeight(headFont);
    for (int c = 0; c < list.columns.size(); ++c)
        headHeight = std::max(headHeight, TextBox::height(list.columns[c].head.join(u'\n'), headFont, innerWidth(c)));
    headHeight += 2 * rowPad;
    auto placeHeads = [&]() {
        const double top = flow.y();
        flow.add(fill(QRectF(flow.left(), top, flow.width(), headHeight), veryLightGrey));
        for (int c = 0; c < list.columns.size(); ++c) {
            const QString head = list.columns[c].head.join(u'\n');
            flow.add(text(
                QRectF(xs[c] + cellPad, top + rowPad, innerWidth(c), TextBox::height(head, headFont, innerWidth(c))),
                Style::ColumnHead, head, list.columns[c].alignment));
        }
        flow.advance(headHeight);
    };

    // An empty list is drawn as one empty row, so the heads are still followed by a row and its
    // rule.
    const QList<QStringList> rows = list.rows.isEmpty() ? QList<QStringList>{QStringList()} : list.rows;
    auto rowHeight = [&](const QStringList& row) {
        double h = TextBox::lineHeight(cellFont);
        for (int c = 0; c < std::min(row.size(), list.columns.size()); ++c)
            h = std::max(h, TextBox::height(row[c], cellFont, innerWidth(c)));
        return h + 2 * rowPad;
    };

    // What must stay with the last row: the total line or the closing rule.
    double tailHeight = 0;
    // The tail is the rule plus the padded total line, or the closing rule plus 2 mm, or nothing.
    if (list.total)
        tailHeight = thinRule + rowPad + TextBox::height(*list.total, totalFont, flow.width() - 2 * cellPad) + rowPad;
    else if (list.ruleAfterRows)
        tailHeight = thinRule + mm(2);

    // The break is taken before measuring, so the room check below runs on the new page.
    if (list.beginsNewPage)
        flow.breakPage(secondPartMargins);
    // Heading, heads and first row are reserved together. When the first row is also the last, its
    // tail is included so the total stays with it.
    const double firstRow = rowHeight(rows.first()) + (rows.size() == 1 ? tailHeight : 0);
    flow.makeRoom(headingBand(flow, list.heading, true) + headHeight + firstRow);
    headingBand(flow, list.heading, false);
    placeHeads();

    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        const double height = rowHeight(row);
        // When the row forces a new page, the column heads are repeated first. The last row also
        // reserves the tail height.
        if (flow.makeRoom(height + (r == rows.size() - 1 ? tailHeight : 0)))
            placeHeads();
        const double top = flow.y();
        for (int c = 0; c < std::min(row.size(), list.columns.size()); ++c) {
            // Empty cells add no text item, but the row rule below is still drawn.
            if (row[c].isEmpty())
                continue;
            flow.add(text(
                QRectF(xs[c] + cellPad, top + rowPad, innerWidth(c), TextBox::height(row[c], cellFont, innerWidth(c))),
                Style::Cell, row[c], list.columns[c].alignment));
        }
        // The row rule lies inside the row's own height, at its bottom edge.
        flow.add(fill(QRectF(flow.left(), top + height - hairline, flow.width(), hairline), rowRuleGrey,
                      LayoutItem::Kind::Rule));
        flow.advance(height);
    }

    if (list.total) {
        // Usually a no-op, since the last row already reserved this height.
        flow.makeRoom(tailHeight);
        const double top = flow.y();
        flow.add(fill(QRectF(flow.left(), top, flow.width(), thinRule), Qt::black, LayoutItem::Kind::Rule));
        const double h = TextBox::height(*list.total, totalFont, flow.width() - 2 * cellPad);
        flow.add(text(QRectF(flow.left() + cellPad, top + thinRule + rowPad, flow.width() - 2 * cellPad, h),
                      Style::Total, *list.total, Qt::AlignRight));
        flow.advance(tailHeight);
    } else if (list.ruleAfterRows) {
        flow.makeRoom(tailHeight);
        flow.add(fill(QRectF(flow.left(), flow.y(), flow.width(), thinRule), Qt::black, LayoutItem::Kind::Rule));
        flow.advance(tailHeight);
    }
    // Fixed space before the next list's heading.
    flow.advance(mm(5));
}

void DossierLayout::layOutNote(Flow& flow, const Dossier& dossier)
{
    const QFont labelFont = ReportFonts::font(Style::NoteLabel);
    const QFont noteFont = ReportFonts::font(Style::Note);
    const double gap = mm(2);
    // The label keeps its natural width up to a third of the body. The note gets the rest, capped
    // at px(581), and the block is at least px(49) tall.
    const double labelWidth = std::min(TextBox::naturalWidth(dossier.noteLabel, labelFont), flow.width() / 3);
    const double noteWidth = std::min(px(581), flow.width() - labelWidth - gap);
    const double labelHeight = TextBox::height(dossier.noteLabel, labelFont, labelWidth);
    const double noteHeight = TextBox::height(dossier.note, noteFont, noteWidth);
    const double height = thinRule + rowPad + std::max({px(49), labelHeight, noteHeight}) + rowPad;

    flow.makeRoom(height);
    const double top = flow.y();
    flow.add(fill(QRectF(flow.left(), top, flow.width(), thinRule), Qt::black, LayoutItem::Kind::Rule));
    const double textTop = top + thinRule + rowPad;
    flow.add(text(QRectF(flow.left(), textTop, labelWidth, labelHeight), Style::NoteLabel, dossier.noteLabel));
    flow.add(text(QRectF(flow.left() + labelWidth + gap, textTop, noteWidth, noteHeight), Style::Note, dossier.note));
    flow.advance(height);
}

void DossierLayout::paintPage(int index, QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Items are painted in the order they were added, so later ones cover earlier ones: bars
    // before their text, pictures before their frames.
    for (const LayoutItem& item : m_pages.at(index).items) {
        switch (item.kind) {
        case LayoutItem::Kind::Fill:
        case LayoutItem::Kind::Rule:
            painter.fillRect(item.rect, item.color);
            break;
        // Drawn as four hairline strips inside the rectangle, so the frame never reaches outside
        // its box.
        case LayoutItem::Kind::Frame: {
            const QRectF& r = item.rect;
            painter.fillRect(QRectF(r.left(), r.top(), r.width(), hairline), item.color);
            painter.fillRect(QRectF(r.left(), r.bottom() - hairline, r.width(), hairline), item.color);
            painter.fillRect(QRectF(r.left(), r.top(), hairline, r.height()), item.color);
            painter.fillRect(QRectF(r.right() - hairline, r.top(), hairline, r.height()), item.color);
            break;
        }
        case LayoutItem::Kind::Picture:
            painter.drawImage(item.rect, m_pictures.at(item.picture));
            break;
        case LayoutItem::Kind::Shadow:
            // The shadow is the text's outline filled with the item's colour (white), laid out
            // with the same font and alignment as the text it sits under.
            painter.fillPath(TextBox::outline(item.rect, item.text, ReportFonts::font(item.style), item.alignment),
                             item.color);
            break;
        case LayoutItem::Kind::Text:
            painter.setPen(item.color);
            TextBox::draw(painter, item.rect, item.text, ReportFonts::font(item.style), item.alignment);
            break;
        }
    }
    painter.restore();
}

void DossierLayout::paintPage(int index, QPaintDevice& device) const
{
    QPainter painter(&device);
    const QSizeF size = pageSize();
    // x and y are scaled separately to the device's pixel size, so a device with another aspect
    // ratio stretches the page. The page is filled white before the items are drawn.
    painter.scale(device.width() / size.width(), device.height() / size.height());
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    paintPage(index, painter);
}
