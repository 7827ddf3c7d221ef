#pragma once

#include "data/FieldType.h"

#include <QString>

// One field of a table: its name, its type and, for text, its width.
struct FieldDef {
    QString name;
    FieldType type;
    int width = 0; // characters, for Text only
};
