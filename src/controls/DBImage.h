#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>

class Dataset;
class FieldLink;

// A picture box bound to a picture field: the stored file bytes are decoded
// and stretched to the box, without keeping the aspect ratio. Bytes that are
// not a picture show an empty box. Display only.
class DBImage : public QFrame {
    Q_OBJECT
public:
    DBImage(Dataset& dataset, const QString& field, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FieldLink* m_link;
    QByteArray m_bytes;
    QImage m_image;
};
