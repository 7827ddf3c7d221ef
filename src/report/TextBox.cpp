/*
 * Measures and paints literal text in a box by one of two paths. A text without breaks that fits
 * the width is measured with font metrics and drawn at a single baseline. Any other text goes
 * through QTextLayout, laid out by layOut() with the same options for height(), draw() and
 * outline(), so a box sized by height() holds what draw() paints.
 */
#include "report/TextBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// Line breaks typed by the user stay line breaks; tabs become spaces.
QString prepared(QString text)
{
    // The \r\n pairs are turned into \n first; replacing lone \r first would make each pair into
    // two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\t', u' ');
    return text;
}

bool fitsOnOneLine(const QString& text, const QFont& font, double width)
{
    // Any raw line break sends the text down the wrapping path, even when it is narrow.
    for (QChar c : text)
        if (c == u'\n' || c == u'\r')
            return false;
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

// Lays the text out into lines of the given width; returns the total height.
double layOut(QTextLayout& layout, double width, Qt::Alignment alignment)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Each line starts where the previous one ended, so the returned y is the sum of the line
        // heights; for example, three lines of 200 give 600.
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

double TextBox::lineHeight(const QFont& font)
{
    QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent();
}

double TextBox::naturalWidth(const QString& text, const QFont& font)
{
    QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : prepared(text).split(QChar::LineSeparator))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Rounded up so that a cell sized to this value is never a fraction narrower than its text.
    return std::ceil(widest);
}

double TextBox::height(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty() || fitsOnOneLine(text, font, width))
        return std::ceil(lineHeight(font));
    QTextLayout layout(prepared(text), font);
    // The height never drops below one line, and both paths round up, so bands always get whole
    // units.
    return std::ceil(std::max(layOut(layout, width, Qt::AlignLeft), lineHeight(font)));
}

void TextBox::draw(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                   Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    painter.setFont(font);
    if (fitsOnOneLine(text, font, box.width())) {
        const QFontMetricsF metrics(font);
        double x = box.left();
        const double advance = metrics.horizontalAdvance(text);
        // Right alignment wins when both flags are set; with neither, the text starts at the left
        // edge.
        if (alignment & Qt::AlignRight)
            x = box.right() - advance;
        else if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - advance) / 2;
        // drawText takes the baseline, so the top of the box is moved down by the ascent.
        painter.drawText(QPointF(x, box.top() + metrics.ascent()), text);
        return;
    }
    QTextLayout layout(prepared(text), font);
    layOut(layout, box.width(), alignment);
    layout.draw(&painter, box.topLeft());
}

QPainterPath TextBox::outline(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment alignment)
{
    QPainterPath path;
    if (text.isEmpty())
        return path;
    const QFontMetricsF metrics(font);
    auto place = [&](const QString& line, double top) {
        const double advance = metrics.horizontalAdvance(line);
        double x = box.left();
        if (alignment & Qt::AlignRight)
            x = box.right() - advance;
        else if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - advance) / 2;
        path.addText(QPointF(x, top + metrics.ascent()), font, line);
    };
    if (fitsOnOneLine(text, font, box.width())) {
        place(text, box.top());
        return path;
    }
    const QString laidOut = prepared(text);
    QTextLayout layout(laidOut, font);
    layOut(layout, box.width(), alignment);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = laidOut.mid(line.textStart(), line.textLength());
        // A wrapped line ends with its trailing spaces or separator. Left in, they would widen the
        // advance and shift right-aligned or centered lines to the left.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        place(part, box.top() + line.y());
    }
    return path;
}
