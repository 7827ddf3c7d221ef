#pragma once

#include "data/DatabaseBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The backup made at start-up without anyone asking: one a day at most,
// shared by every workstation of the office, with the old ones thinned out.
namespace AutomaticBackup {

struct Result {
    enum class Kind {
        Made, // a backup was written (path)
        NotDue, // a backup of the last 24 hours exists
        Skipped, // nothing to do here: no file, no right to write, another workstation at it (text says which)
        Failed, // the backup was tried and failed (text)
    };
    Kind kind = Kind::NotDue;
    QString path;
    QString text;
    QStringList removed; // backups the rotation deleted
};

// Due when no backup lies within 24 hours of now, either way: another
// workstation's clock running a little ahead must not cause a second backup.
bool due(const QList<DatabaseBackup::Entry>& backups, const QDateTime& now);

// The backups the rotation deletes: all but the newest of each of the 7
// latest days, the 4 latest weeks and the 12 latest months that have one.
QStringList expired(const QList<DatabaseBackup::Entry>& backups);

// Makes the backup when it is due and the user can write the backup folder,
// then rotates. Two workstations starting at once make one backup: a lock file
// in the folder lets one through, and the other finds its fresh backup.
// `now` is the clock: it names the backup and decides what is due.
Result run(const QString& databasePath, const QDateTime& now, const DatabaseBackup::Options& options = {});

} // namespace AutomaticBackup
