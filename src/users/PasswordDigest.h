#pragma once

#include <QString>

// The stored form of a password: SHA-256 over the password's bytes in the
// workstation code page, as 64 lower-case hexadecimal characters. Every
// workstation must make the same text for the same password, so the code page
// is fixed as Windows-1250 on every platform.
QString Sha256Hex(const QString& text);

// The characters of the text that the code page cannot hold, each once, in
// the order they first occur. Such characters all turn into the same
// substitute byte, so a password made of them is only as strong as its length.
QString charactersOutsideCodePage(const QString& text);

// The digest of the empty text: the stored form of the empty password.
inline const QString EmptyPasswordDigest =
    QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
