#include "SampleDossier.h"
#include "report/DossierLayout.h"
#include "report/TextBox.h"

#include <QHash>
#include <QImage>
#include <QtTest>

// The band layout on its own: whatever the dossier holds, every text lies
// inside the page, fits its box, overlaps nothing and appears exactly once;
// long lists continue with their column heads.
class tst_DossierLayout : public QObject {
    Q_OBJECT
private slots:
    void tidy_data();
    void tidy();
    void drawsPicturesAndLeavesEmptyBoxes();
};

namespace {
QString longText()
{
    // Words to wrap, and one token longer than any cell that must break anywhere.
    return QStringLiteral("Replaced the rear brake discs and pads, bled the system and checked the handbrake "
                          "cable; customer reports noise when cold. Parts: ")
        + QString(70, u'X') + QStringLiteral(" end.");
}
} // namespace

void tst_DossierLayout::tidy_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty lists") << 0 << QString();
    QTest::newRow("one row") << 1 << QString();
    QTest::newRow("lists over several pages") << 150 << QString();
    QTest::newRow("long texts wrap in their cells") << 40 << longText();
}

void tst_DossierLayout::tidy()
{
    QFETCH(int, rows);
    QFETCH(QString, text);
    Dossier dossier = sampleDossier(rows, text);
    if (!text.isEmpty())
        dossier.note = text + u' ' + text; // longer than its box is high
    const DossierLayout layout(dossier);

    QSet<QString> headings, heads;
    for (const DossierList& list : dossier.lists) {
        headings << list.heading;
        for (const DossierColumn& column : list.columns)
            heads << column.head.join(u'\n');
    }

    QHash<QString, int> printed;
    for (int p = 0; p < layout.pageCount(); ++p) {
        const LayoutPage& page = layout.page(p);
        QList<const LayoutItem*> solid;
        for (const LayoutItem& item : page.items) {
            if (item.kind != LayoutItem::Kind::Text && item.kind != LayoutItem::Kind::Picture)
                continue;
            const QString where = QStringLiteral("page %1, \"%2\"").arg(p + 1).arg(item.text.left(30));
            QVERIFY2(page.body.adjusted(-0.5, -0.5, 0.5, 0.5).contains(item.rect),
                     qPrintable(where + " leaves the page"));
            if (item.kind == LayoutItem::Kind::Text) {
                const double needed = TextBox::height(item.text, ReportFonts::font(item.style), item.rect.width());
                QVERIFY2(needed <= item.rect.height() + 0.5, qPrintable(where + " is cut off"));
                ++printed[item.text];
            }
            for (const LayoutItem* other : solid)
                QVERIFY2(!other->rect.intersects(item.rect),
                         qPrintable(where + " overlaps \"" + other->text.left(30) + "\""));
            solid << &item;
        }
        // A page of the second part never starts with a bare row, and a heading
        // is never the last thing on its page.
        QList<const LayoutItem*> texts;
        for (const LayoutItem& item : page.items)
            if (item.kind == LayoutItem::Kind::Text)
                texts << &item;
        QVERIFY(!texts.isEmpty());
        if (p > 0) {
            const QString first = texts.first()->text;
            QVERIFY2(headings.contains(first) || heads.contains(first) || first == dossier.noteLabel,
                     qPrintable(first));
        }
        QVERIFY(!headings.contains(texts.last()->text));
    }

    // Nothing lost: the title, every label and value, every cell, every total, the note.
    auto take = [&](const QString& value) {
        if (value.isEmpty())
            return;
        QVERIFY2(printed.value(value) > 0, qPrintable("not printed: " + value));
        --printed[value];
    };
    take(dossier.title);
    for (const DossierSection& section : dossier.sections)
        for (const QList<DossierPair>& line : section.lines)
            for (const DossierPair& pair : line) {
                take(pair.label);
                take(pair.value);
            }
    for (const DossierList& list : dossier.lists) {
        for (const QStringList& row : list.rows)
            for (const QString& cell : row)
                take(cell);
        if (list.total)
            take(*list.total);
    }
    take(dossier.noteLabel);
    take(dossier.note);

    if (rows >= 150)
        QVERIFY(layout.pageCount() >= 5);
    else if (rows <= 1)
        QCOMPARE(layout.pageCount(), 3); // first part; tyres and maintenance; other expenses and the note
}

void tst_DossierLayout::drawsPicturesAndLeavesEmptyBoxes()
{
    // Picture 1 is a bitmap, picture 2 bytes that are no picture, picture 3 empty.
    const DossierLayout layout(sampleDossier(1));
    QList<QRectF> boxes;
    int pictures = 0;
    for (const LayoutItem& item : layout.page(0).items) {
        if (item.kind == LayoutItem::Kind::Frame)
            boxes << item.rect;
        pictures += item.kind == LayoutItem::Kind::Picture;
    }
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(pictures, 1);

    QImage image(827, 1169, QImage::Format_RGB32); // A4 at 100 dots to the inch
    layout.paintPage(0, image);
    const double scale = image.width() / DossierLayout::pageSize().width();
    auto colorAt = [&](const QPointF& p) { return image.pixelColor((p * scale).toPoint()); };
    // The bitmap is stretched over its whole box: its blue fills the corners too.
    const QRectF first = boxes[0];
    QCOMPARE(colorAt(first.topLeft() + QPointF(first.width() * 0.05, first.height() * 0.05)), QColor(Qt::darkBlue));
    QCOMPARE(colorAt(first.bottomRight() - QPointF(first.width() * 0.05, first.height() * 0.05)), QColor(Qt::darkBlue));
    QCOMPARE(colorAt(boxes[1].center()), QColor(Qt::white));
    QCOMPARE(colorAt(boxes[2].center()), QColor(Qt::white));
}

QTEST_MAIN(tst_DossierLayout)
#include "tst_DossierLayout.moc"
