#pragma once

#include <QStringList>

// The commands of motrino-db that create and check whole database files.
// Each takes the arguments after its own name and returns the exit code.
namespace FileCommands {

// init [FILE], demo [FILE]: a new file, complete or not there at all.
int create(const QString& command, const QStringList& args);
// check [--wait SECONDS] [FILE]: 0 only for a sound file.
int check(const QStringList& args);

} // namespace FileCommands
