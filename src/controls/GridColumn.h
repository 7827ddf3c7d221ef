#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <Qt>

// One column of a grid over a table object: which field it shows and how.
struct GridColumn {
    QString caption; // "&&" shows one ampersand
    QString field; // field name in the table
    int width = 0; // pixels; 0 leaves the width to the view
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    QColor background{}; // invalid: the view's own
    QColor foreground{};
    QStringList pickList{}; // non-empty: a drop-down of choices that also takes typed text
};
