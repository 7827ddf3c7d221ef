#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Writes the documents the program hands to the desktop (the warning list,
// the dossier) into a folder other users share. A name there may have been
// replaced by a link to someone else's file, or by a folder or a device: such
// a name is refused and left as it is, and a link is never followed.
namespace DocumentFile {

// Why a document cannot be written under this name, or an empty text when it can.
QString refusal(const QString& path);

// Writes the whole document: into a new file in the same folder first, then
// renamed over the name, so nothing is written through a link and no reader
// sees half a document. produce writes the content and returns false (with
// *error) to give up. False with *error when refused or failed; the name is
// then untouched.
bool write(const QString& path, const std::function<bool(QIODevice& device, QString* error)>& produce, QString* error);
bool write(const QString& path, const QByteArray& content, QString* error);

} // namespace DocumentFile
