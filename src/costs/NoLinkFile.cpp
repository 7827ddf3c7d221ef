/*
 * Writes a file by putting the bytes into a new hidden file in the target's folder and renaming it
 * over the target. It first uses lstat to check that the target, if present, is a regular file and
 * not a link. An existing file's permission bits carry over; a new file gets what the umask
 * allows. Any later failure removes the temporary file, leaves the target untouched and reports
 * errno's text.
 */
#include "NoLinkFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Reads errno at the moment of the call, so it must come before anything that can change errno.
QString reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop resumes after them; a call
        // interrupted by a signal is retried.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // A write of zero bytes would loop forever; EIO gives the caller a reason to show.
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

bool NoLinkFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString name = QDir::toNativeSeparators(path);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing{};
    mode_t mode = 0;
    if (::lstat(target.constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode))
            return fail(error, QStringLiteral("%1 is a link. Files are never written through links; "
                                              "choose another name.").arg(name));
        if (!S_ISREG(existing.st_mode))
            return fail(error, QStringLiteral("%1 is not a regular file; choose another name.").arg(name));
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(name, reason()));
    } else {
        // The umask can only be read by setting it, so it is set back at once. With a mask of 022,
        // a new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // The new file is created beside the target (never an existing name), then
    // renamed over it: a rename replaces a link planted meanwhile by the file,
    // it never writes into the link's target.
    const QFileInfo info(path);
    QByteArray temp = QFile::encodeName(QDir(info.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    // mkstemp replaces the Xs in place and creates the file with mode 0600, hence the fchmod
    // below.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(name, reason()));
    int problem = 0;
    // The fsync comes before the rename so the new contents are on disk when they replace the old.
    // problem keeps the first errno; a close error counts only when nothing failed before it.
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        problem = errno;
    if (::close(fd) != 0 && problem == 0)
        problem = errno;
    if (problem == 0 && ::rename(temp.constData(), target.constData()) != 0)
        problem = errno;
    if (problem != 0) {
        ::unlink(temp.constData());
        errno = problem;
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(name, reason()));
    }
    return true;
}
