#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file in one step without ever writing through a symbolic
// link: a path that is a link, or anything but a regular file, is refused and
// left as it is, together with whatever it points to. The bytes go to a new
// file beside the target that then replaces it, so a failed write leaves the
// old file whole and never a half-written one.
namespace NoLinkFile {

// False with a sentence for the user in *error when the file was not written.
bool write(const QString& path, const QByteArray& bytes, QString* error);

} // namespace NoLinkFile
