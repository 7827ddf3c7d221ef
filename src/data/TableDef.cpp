/*
 * Looks up a field by name. fieldIndex scans in file order and returns -1 when the field is
 * absent, while field throws std::invalid_argument naming both the field and the table.
 */
#include "data/TableDef.h"

#include <stdexcept>

int TableDef::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    return -1;
}

const FieldDef& TableDef::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw std::invalid_argument(("No field " + name + " in " + this->name).toStdString());
    return fields[i];
}
