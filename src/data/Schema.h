#pragma once

#include "FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>

struct FieldDef {
    QString name;
    FieldType type;
    int width = 0; // characters, for Text only
};

struct TableDef {
    QString name;         // table in the database file, e.g. "Gume"
    QString objectName;   // table object in the data module, e.g. "TGume"
    QList<FieldDef> fields; // in the order of the file
    QStringList sortOrder;  // all ascending, first most significant
    QString keyField;       // "ID", or "KorisnikX" for the accounts
    // Master-detail: this table's link field and the master's field it equals.
    QString masterTable;
    QString linkField;
    QString masterField;

    int fieldIndex(const QString& field) const;
    const FieldDef& field(const QString& field) const;
};

// The one description of the fleet database, from which the file is created,
// checked and loaded.
namespace Schema {

const QList<TableDef>& tables();
const TableDef& table(const QString& name);

// The ten tables in load order: accounts, login log, vehicles, then the seven detail tables.
QStringList loadOrder();
// The seven detail tables of a vehicle.
QStringList detailTables();

// A constant that marks a file as ours.
constexpr int ApplicationId = 0x4D6F7472; // "Motr"
constexpr int UserVersion = 1;

} // namespace Schema
