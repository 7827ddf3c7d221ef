#include "PasswordDigest.h"

#include <QCryptographicHash>
#include <QStringEncoder>

QString Sha256Hex(const QString& text)
{
    // A character outside the code page becomes the converter's substitute
    // byte (0x1A), never an error: a password always has a digest.
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
