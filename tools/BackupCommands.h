#pragma once

#include <QStringList>

// The backup commands of motrino-db: backup, restore and backups.
namespace BackupCommands {

bool handles(const QString& command);
// Runs the command; args start with the command's name. Returns the exit code.
int run(const QStringList& args);

} // namespace BackupCommands
