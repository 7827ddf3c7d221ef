#pragma once

#include "data/FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>

// One table of the fleet database: its fields in file order, sort order, key and link.
struct TableDef {
    QString name; // table in the database file, e.g. "Gume"
    QString objectName; // table object in the data module, e.g. "TGume"
    QList<FieldDef> fields; // in the order of the file
    QStringList sortOrder; // all ascending, first most significant
    QString keyField; // "ID", or "KorisnikX" for the accounts
    // Master-detail: this table's link field and the master's field it equals.
    QString masterTable;
    QString linkField;
    QString masterField;

    int fieldIndex(const QString& field) const;
    const FieldDef& field(const QString& field) const;
};
