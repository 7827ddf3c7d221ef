/*
 * Builds test dossiers in memory, without a database, for the report tests. sampleBitmap encodes a
 * small coloured image as BMP bytes. sampleDossier fills a title, three picture slots, three
 * sections of label and value pairs, three lists and a note. rowsPerList sets how many rows each
 * list gets, and a non-empty longText replaces the service address and the first cell of every
 * row, so callers can push the layout into wrapping and page breaks.
 */
#pragma once

#include "report/Dossier.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

// A dossier as the builder would fill it, with as many rows per list as asked.
inline QByteArray sampleBitmap(QColor color)
{
    // The white rectangle leaves the colour in every corner: stretched into a box, a point 5% in
    // from a corner maps to about (6, 4.5) or (114, 85.5) in the image, well outside the rectangle
    // spanning 20..60 by 20..50.
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(20, 20, 40, 30, Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

inline Dossier sampleDossier(int rowsPerList, const QString& longText = QString())
{
    Dossier d;
    d.title = QStringLiteral("Volkswagen Golf, Variant 1.6 TDI (ZG 123-AB)");
    // One decodable bitmap, one byte string that is no image and one empty entry, so the layout
    // can be checked with a picture, a broken picture and no picture.
    d.pictures = {sampleBitmap(Qt::darkBlue), QByteArray("not a picture"), QByteArray()};
    DossierSection basic{QStringLiteral("Basic vehicle info"), {}};
    const QStringList left = {"Vehicle type:", "Brand name:",   "Series:",         "Model:",   "Color:",
                              "VIN:",          "Manufacturer:", "Year of manuf.:", "Contract:"};
    const QStringList right = {
        "Engine type:", "Power (Kw):", "Engine displacem.:", "Tire size:", "Driver's license.:", "License plates:"};
    for (int i = 0; i < left.size(); ++i) {
        QList<DossierPair> line{{left[i], QStringLiteral("value %1").arg(i)}};
        if (i < right.size())
            line.append({right[i], QStringLiteral("right %1").arg(i)});
        basic.lines << line;
    }
    d.sections << basic;
    d.sections << DossierSection{
        QStringLiteral("Service provider"),
        {{{QStringLiteral("Company:"), QStringLiteral("Auto Servis d.o.o.")}},
         {{QStringLiteral("Address:"), longText.isEmpty() ? QStringLiteral("Ilica 1, Zagreb") : longText}}}};
    DossierSection equipment{QStringLiteral("Vehicle equipment"), {}};
    for (const char* item : {"First aid kit:", "Em. triangle:", "Bulb kit:"})
        equipment.lines << QList<DossierPair>{{QString::fromLatin1(item), QStringLiteral("Yes")},
                                              {QStringLiteral("Date:"), QStringLiteral("12/31/2024")}};
    d.sections << equipment;

    // Each row gets one cell per column, named by row and column such as "r2c0", so every cell is
    // a distinct string the layout test can count; given longText, the first cell of each row is
    // that text instead.
    auto list = [&](const QString& heading, QList<DossierColumn> columns, bool total, bool newPage) {
        DossierList l;
        l.heading = heading;
        l.columns = columns;
        for (int r = 0; r < rowsPerList; ++r) {
            QStringList row;
            for (int c = 0; c < columns.size(); ++c)
                row << (c == 0 && !longText.isEmpty() ? longText : QStringLiteral("r%1c%2").arg(r).arg(c));
            l.rows << row;
        }
        if (total)
            l.total = QStringLiteral("Total expense: 1,234.50");
        else
            l.ruleAfterRows = true;
        l.beginsNewPage = newPage;
        return l;
    };
    d.lists << list(QStringLiteral("Tire fitting"),
                    {{{"Tire type"}, 1.2},
                     {{"Manufacturer"}, 1.4},
                     {{"Fitting", "(date)"}, 1.2},
                     {{"Fitting", "(km/miles)"}, 1, Qt::AlignRight},
                     {{"Removed", "(date)"}, 1.2},
                     {{"Removed", "(km/miles)"}, 1, Qt::AlignRight},
                     {{"Speed", "(mark)"}, 0.8},
                     {{"Speed", "(value)"}, 0.8, Qt::AlignRight},
                     {{"Sum", "(km/mil)"}, 1, Qt::AlignRight}},
                    false, true);
    d.lists << list(QStringLiteral("General maintenance"),
                    {{{"Description"}, 3}, {{"Service", "(date)"}, 1}, {{"Cost ($, €...)"}, 1, Qt::AlignRight}}, true,
                    false);
    d.lists << list(QStringLiteral("Other expenses"),
                    {{{"Description"}, 3}, {{"Date"}, 1}, {{"Cost ($, €...)"}, 1, Qt::AlignRight}}, true, true);
    d.noteLabel = QStringLiteral("Additional note:");
    d.note = QStringLiteral("Winter tyres in the <b>garage</b> &amp; keys at the desk.");
    return d;
}
