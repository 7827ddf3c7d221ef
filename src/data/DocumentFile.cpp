#include "data/DocumentFile.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace DocumentFile {

QString refusal(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT
            ? QString()
            : QStringLiteral("\"%1\" cannot be examined: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("\"%1\" is a link to another file; the link and that file were left as they are.")
            .arg(path);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("\"%1\" is not a plain file; it was left as it is.").arg(path);
    return QString();
}

bool write(const QString& path, const std::function<bool(QIODevice&, QString*)>& produce, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (const QString refused = refusal(path); !refused.isEmpty())
        return fail(refused);
    const QFileInfo target(path);
    // Created new and exclusively, so it cannot be a planted link either.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                             + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(temporary.errorString());
    // A document others may open too gets the folder's usual permissions, not the private ones of a temporary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temporary.handle(), 0666 & ~mask);
    QString why;
    if (!produce(temporary, &why))
        return fail(why);
    if (!temporary.flush() || temporary.error() != QFileDevice::NoError)
        return fail(temporary.errorString());
    if (::fsync(temporary.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // A link planted while the document was produced is refused too; rename
    // itself replaces a name and never follows it.
    if (const QString refused = refusal(path); !refused.isEmpty())
        return fail(refused);
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
    return true;
}

bool write(const QString& path, const QByteArray& content, QString* error)
{
    return write(
        path,
        [&content](QIODevice& device, QString* why) {
            if (device.write(content) == content.size())
                return true;
            *why = device.errorString();
            return false;
        },
        error);
}

} // namespace DocumentFile
