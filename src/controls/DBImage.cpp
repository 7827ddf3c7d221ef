/*
 * Shows a picture field: refresh decodes the field's bytes only when they differ from the last
 * bytes, and paintEvent draws the frame, then stretches the image over the contents rectangle.
 */
#include "controls/DBImage.h"

#include "controls/FieldLink.h"

#include <QPainter>

DBImage::DBImage(Dataset& dataset, const QString& field, QWidget* parent)
    : QFrame(parent)
    , m_link(new FieldLink(dataset, field, this, [this] { refresh(); }))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    refresh();
}

void DBImage::refresh()
{
    const QByteArray bytes = m_link->value().toByteArray();
    // Decoding is the costly part: only new bytes are decoded again.
    if (bytes.isSharedWith(m_bytes) || bytes == m_bytes)
        return;
    m_bytes = bytes;
    // Empty bytes give a null image without decoding, and paintEvent then draws only the frame.
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    update();
}

void DBImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(contentsRect(), m_image);
}
