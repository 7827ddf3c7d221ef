#pragma once

#include <QColor>
#include <QWidget>

class Dataset;
class FieldLink;

// A field's text drawn over a grey copy of itself shifted by a pixel or two,
// for headings that name a record. Display only. A text longer than the room
// it has ends in an ellipsis; its tooltip holds the whole text.
class DBShadowText : public QWidget {
    Q_OBJECT
public:
    DBShadowText(Dataset& dataset, const QString& field, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The text as drawn at the present width.
    QString shownText() const;
    void setTextColor(const QColor& color);
    void setShadowOffset(int pixels);
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textArea() const;

    FieldLink* m_link;
    QString m_text;
    QColor m_color = Qt::black;
    QColor m_shadow = QColor(160, 160, 160);
    int m_offset = 2;
};
