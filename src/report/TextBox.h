#pragma once

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <Qt>

class QPainter;

// Measures and draws one text inside a box of a given width, wrapping at word
// boundaries and, for a word longer than the box, anywhere. Measuring and
// drawing wrap the same way, so a box sized by height() holds its text.
// The text is always literal: nothing in it is read as markup.
class TextBox {
public:
    static double height(const QString& text, const QFont& font, double width);
    static double naturalWidth(const QString& text, const QFont& font);
    static double lineHeight(const QFont& font);
    static void draw(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     Qt::Alignment alignment);
    // The outlines of the text as draw() would place it, for effects that
    // must not become a second copy of the text in a document.
    static QPainterPath outline(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment alignment);
};
