/*
 * Draws one field's text twice, first in the shadow colour shifted right and down by the offset,
 * then in the text colour, inside an area that keeps the offset free at the right and bottom. The
 * FieldLink calls refresh whenever the field changes, and refresh repaints only when the text
 * differs. The size hints depend on the font and the offset, so a change to either asks the layout
 * again.
 */
#include "controls/DBShadowText.h"

#include "controls/FieldLink.h"

#include <QEvent>
#include <QPainter>

DBShadowText::DBShadowText(Dataset& dataset, const QString& field, QWidget* parent)
    : QWidget(parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Run once here so the widget starts with the field's present text.
    refresh();
}

void DBShadowText::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

void DBShadowText::setShadowOffset(int pixels)
{
    m_offset = pixels;
    // Both size hints include the offset, so the layout must be asked again.
    updateGeometry();
    update();
}

void DBShadowText::refresh()
{
    const QString text = m_link->value().toString();
    // A field change that leaves this text as it was costs no repaint.
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    update();
}

QSize DBShadowText::sizeHint() const
{
    // The room a heading asks for does not grow with its text: a long one is elided, never
    // pushing the pictures beside it away.
    const QFontMetrics fm(font());
    // With an average character width of 7, a font height of 16 and the default offset 2, this
    // gives 7*12+2+2 = 88 by 16+2+2 = 20.
    return {fm.averageCharWidth() * 12 + m_offset + 2, fm.height() + m_offset + 2};
}

// One pixel is kept free at each edge, and the offset at the right and bottom, so the shifted
// shadow still fits inside the widget.
QRect DBShadowText::textArea() const { return rect().adjusted(1, 1, -m_offset - 1, -m_offset - 1); }

QString DBShadowText::shownText() const
{
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, textArea().width());
}

QSize DBShadowText::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // The height matches sizeHint, so only the width may shrink, down to six average characters.
    return {fm.averageCharWidth() * 6, fm.height() + m_offset + 2};
}

void DBShadowText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = textArea();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QString shown = shownText();
    painter.setPen(m_shadow);
    painter.drawText(area.translated(m_offset, m_offset), flags, shown);
    painter.setPen(m_color);
    painter.drawText(area, flags, shown);
}

void DBShadowText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
