#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <array>
#include <optional>

// The vehicle dossier as plain values: everything the document shows, already
// in its display text. The layout draws it; the builder fills it from the
// tables. Nothing here is interpreted: every text is printed literally.

// One label with its value ("Brand name:" "Golf").
struct DossierPair {
    QString label;
    QString value;
};

// A section of the first part: a heading and lines of label/value pairs. A
// line with two pairs is drawn in two halves side by side.
struct DossierSection {
    QString heading;
    QList<QList<DossierPair>> lines;
};

struct DossierColumn {
    QStringList head; // one entry per line of the column head
    double weight = 1.0; // share of the list's width
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A list of the second part: one row of cell texts per record.
struct DossierList {
    QString heading;
    QList<DossierColumn> columns;
    QList<QStringList> rows; // an empty list prints one empty row
    std::optional<QString> total; // the total line under the rows, if the list has one
    bool ruleAfterRows = false; // a closing rule under the rows (lists without a total)
    bool beginsNewPage = false;
};

struct Dossier {
    QString title;
    std::array<QByteArray, 3> pictures; // picture file bytes; anything else leaves an empty box
    QList<DossierSection> sections; // the first part, which ends with a page break
    QList<DossierList> lists; // the second part
    QString noteLabel;
    QString note;
};
