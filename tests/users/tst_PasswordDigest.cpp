/*
 * Checks Sha256Hex, the digest stored as an account's password. The tests cover known
 * text-to-digest pairs, that empty text gives EmptyPasswordDigest, that the output is lower-case
 * hex and differs with letter case, and that text is turned into single-byte code page bytes
 * before hashing.
 */
#include "users/PasswordDigest.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

class tst_PasswordDigest : public QObject {
    Q_OBJECT
private slots:
    void knownAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // clang-format off
        QTest::newRow("empty") << QString() << QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc") << QStringLiteral("abc")
                             << QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("448 bits") << QStringLiteral("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                  << QStringLiteral("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        // clang-format on
    }
    void knownAnswers()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(Sha256Hex(text), digest);
    }

    void emptyTextIsTheEmptyPasswordDigest() { QCOMPARE(Sha256Hex(QString()), EmptyPasswordDigest); }

    void letterCaseGivesAnotherDigest()
    {
        const QString lower = Sha256Hex(QStringLiteral("tajna"));
        // Sixty-four lower-case hex digits are the 32 bytes of a SHA-256 digest; upper-case digits
        // would fail the match.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(lower).hasMatch());
        QVERIFY(lower != Sha256Hex(QStringLiteral("Tajna")));
    }

    // Central European letters are one byte each in the code page; a character
    // outside it becomes the substitute byte 0x1A.
    void codePageBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // clang-format off
        QTest::newRow("croatian letters") << QStringLiteral("\u010d\u0107\u017e\u0161\u0111\u010c") << QByteArray("\xe8\xe6\x9e\x9a\xf0\xc8");
        QTest::newRow("euro sign") << QStringLiteral("\u20ac") << QByteArray("\x80");
        QTest::newRow("outside the code page") << QStringLiteral("a\u4e2d") << QByteArray("a\x1a");
        // clang-format on
    }
    void codePageBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The expected side hashes the listed bytes with Qt directly, so a mismatch points at the
        // character-to-byte step, not at the hashing.
        QCOMPARE(Sha256Hex(text),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_PasswordDigest)
#include "tst_PasswordDigest.moc"
