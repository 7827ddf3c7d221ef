#pragma once

#include "data/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>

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
