#include "users/PasswordDigest.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>

QString Sha256Hex(const QString& text)
{
    // A character outside the code page becomes the converter's substitute
    // byte (0x1A), never an error: a password always has a digest.
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString charactersOutsideCodePage(const QString& text)
{
    QString outside;
    for (qsizetype i = 0; i < text.size();) {
        // One character: a surrogate pair counts as one.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        const QString back = decoder.decode(encoder.encode(character));
        if (back != character && !outside.contains(character))
            outside += character;
    }
    return outside;
}
