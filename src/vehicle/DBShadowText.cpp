/*
 * Paints a field's text twice: first in the shadow pen shifted by the offset, then in the text
 * colour, so the shadow falls behind it at the lower right. refresh repaints only when the text
 * has changed, and the size hints leave room for the offset plus a pixel border on each side.
 */
#include "DBShadowText.h"

#include "FieldLink.h"

#include <QEvent>
#include <QPainter>

DBShadowText::DBShadowText(Dataset& dataset, const QString& field, QWidget* parent)
    : QWidget(parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    updateGeometry();
    update();
}

void DBShadowText::refresh()
{
    const QString text = m_link->value().toString();
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    update();
}

QSize DBShadowText::sizeHint() const
{
    const QFontMetrics fm(font());
    // At least twelve average characters wide; for example, an empty text with 7-pixel characters
    // and offset 2 gives 12×7 + 2 + 2 = 88 pixels.
    return {qMax(fm.horizontalAdvance(m_text), fm.averageCharWidth() * 12) + m_offset + 2, fm.height() + m_offset + 2};
}

QSize DBShadowText::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 6, fm.height() + m_offset + 2};
}

void DBShadowText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = rect().adjusted(1, 1, -m_offset - 1, -m_offset - 1);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(m_shadow);
    painter.drawText(area.translated(m_offset, m_offset), flags, m_text);
    painter.setPen(m_color);
    painter.drawText(area, flags, m_text);
}

void DBShadowText::changeEvent(QEvent* event)
{
    // A new font changes both size hints.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
