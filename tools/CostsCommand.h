#pragma once

#include <QStringList>

// motrino-db costs [FILE] [--from yyyy-MM-dd] [--to yyyy-MM-dd]: the fleet
// costs table as CSV on standard output. Returns the exit code: 0 written,
// 1 the database could not be read or the figures not added up, 2 bad usage.
int costsCommand(const QStringList& arguments);
