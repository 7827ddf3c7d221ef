#include "tools/import/JetDecode.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace JetDecode {

QString text(const unsigned char* bytes, std::size_t size)
{
    QString out;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        out.resize(qsizetype(size)); // never more characters than bytes
        char16_t* d = reinterpret_cast<char16_t*>(out.data());
        char16_t* const begin = d;
        bool oneByte = true;
        std::size_t i = 2;
        while (i < size) {
            if (bytes[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                *d++ = char16_t(bytes[i]);
                ++i;
            } else if (i + 1 < size) {
                *d++ = char16_t(bytes[i] | (bytes[i + 1] << 8));
                i += 2;
            } else {
                break; // a half character at the end carries nothing
            }
        }
        out.truncate(d - begin);
        return out;
    }
    out.resize(qsizetype(size / 2));
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (std::size_t i = 0; i + 1 < size; i += 2)
        *d++ = char16_t(bytes[i] | (bytes[i + 1] << 8));
    return out;
}

bool dateTime(double stored, QDate* date, int* msecOfDay)
{
    constexpr double FirstDay = -657434.0; // 100-01-01
    constexpr double LastDay = 2958465.0; // 9999-12-31
    constexpr qint64 MsecPerDay = 86400000;
    if (!std::isfinite(stored) || stored <= FirstDay - 1.0 || stored >= LastDay + 1.0)
        return false;
    const double whole = std::trunc(stored);
    qint64 day = qint64(whole);
    qint64 msec = std::llround(std::fabs(stored - whole) * double(MsecPerDay));
    if (msec >= MsecPerDay) { // rounds up to midnight: the next day begins
        msec -= MsecPerDay;
        ++day;
    }
    const QDate d = QDate(1899, 12, 30).addDays(day);
    if (d < QDate(100, 1, 1) || d > QDate(9999, 12, 31))
        return false;
    *date = d;
    *msecOfDay = int(msec);
    return true;
}

namespace {

// Reads little-endian fields of an OLE object and NUL-terminated strings, never past the end.
class Cursor {
public:
    Cursor(const QByteArray& bytes, qsizetype at, qsizetype end)
        : m_bytes(bytes)
        , m_at(at)
        , m_end(end)
    {
    }

    std::optional<quint32> u16() { return number(2); }
    std::optional<quint32> u32() { return number(4); }
    std::optional<QByteArray> take(qint64 count)
    {
        if (count < 0 || count > m_end - m_at)
            return std::nullopt;
        const QByteArray part = m_bytes.mid(m_at, qsizetype(count));
        m_at += qsizetype(count);
        return part;
    }
    // A string that ends with a NUL byte; the NUL is read but not returned.
    std::optional<QByteArray> cString()
    {
        for (qsizetype i = m_at; i < m_end; ++i) {
            if (m_bytes.at(i) == '\0') {
                const QByteArray s = m_bytes.mid(m_at, i - m_at);
                m_at = i + 1;
                return s;
            }
        }
        return std::nullopt;
    }
    // A string with its length (NUL included) in four bytes before it.
    std::optional<QByteArray> sizedString()
    {
        const auto size = u32();
        if (!size)
            return std::nullopt;
        auto s = take(*size);
        if (s && s->endsWith('\0'))
            s->chop(1);
        return s;
    }
    qsizetype position() const { return m_at; }

private:
    std::optional<quint32> number(int width)
    {
        if (m_end - m_at < width)
            return std::nullopt;
        quint32 n = 0;
        for (int i = width - 1; i >= 0; --i)
            n = (n << 8) | quint8(m_bytes.at(m_at + i));
        m_at += width;
        return n;
    }

    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
};

// A .bmp file: "BM" and a file size that the bytes hold.
bool isBitmap(const QByteArray& bytes)
{
    if (bytes.size() < 14 || !bytes.startsWith("BM"))
        return false;
    quint32 declared = 0;
    for (int i = 5; i >= 2; --i)
        declared = (declared << 8) | quint8(bytes.at(i));
    return declared >= 14 && declared <= quint32(bytes.size());
}

QByteArray bitmapPart(const QByteArray& bytes)
{
    quint32 declared = 0;
    for (int i = 5; i >= 2; --i)
        declared = (declared << 8) | quint8(bytes.at(i));
    return bytes.left(qsizetype(declared));
}

// The file embedded in a packager object's native data.
std::optional<QByteArray> packagedFile(const QByteArray& native)
{
    Cursor c(native, 0, native.size());
    if (c.u16() != 2u || !c.cString() || !c.cString()) // label, original path
        return std::nullopt;
    if (!c.u16())
        return std::nullopt;
    if (c.u16() != 3u) // 3: the file itself is embedded; 1 would be a link to it
        return std::nullopt;
    if (!c.sizedString()) // the temporary path it was packed from
        return std::nullopt;
    const auto size = c.u32();
    if (!size)
        return std::nullopt;
    return c.take(*size);
}

// The native data of an OLE object as the database stores it: the database's
// own header (signature 15 1C, its length, the object's name and class), then
// an OLE 1.0 embedded object.
std::optional<std::pair<QByteArray, QByteArray>> oleNativeData(const QByteArray& stored)
{
    Cursor header(stored, 0, stored.size());
    if (header.u16() != 0x1C15u)
        return std::nullopt;
    const auto headerSize = header.u16();
    if (!headerSize || *headerSize < 4 || qsizetype(*headerSize) > stored.size())
        return std::nullopt;
    Cursor ole(stored, qsizetype(*headerSize), stored.size());
    if (!ole.u32()) // OLE version
        return std::nullopt;
    if (ole.u32() != 2u) // 2: embedded, not linked
        return std::nullopt;
    const auto className = ole.sizedString();
    if (!className || !ole.sizedString() || !ole.sizedString()) // topic, item
        return std::nullopt;
    const auto size = ole.u32();
    if (!size)
        return std::nullopt;
    const auto native = ole.take(*size);
    if (!native)
        return std::nullopt;
    return std::make_pair(*className, *native);
}

} // namespace

QByteArray picture(const QByteArray& stored, PictureForm* form)
{
    *form = PictureForm::KeptAsStored;
    if (stored.startsWith("BM")) {
        *form = PictureForm::Bitmap;
        return stored;
    }
    const auto object = oleNativeData(stored);
    if (!object)
        return stored;
    const auto& [className, native] = *object;
    std::optional<QByteArray> inner;
    if (className == "Package")
        inner = packagedFile(native);
    else
        inner = native; // a paint program's picture holds the bitmap file as its native data
    if (!inner || !isBitmap(*inner))
        return stored;
    *form = PictureForm::Unwrapped;
    return bitmapPart(*inner);
}

} // namespace JetDecode
