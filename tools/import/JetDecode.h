#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstddef>

// How a Jet 4 file stores its values, apart from the library that finds them.
namespace JetDecode {

// Text columns hold UCS-2 (UTF-16 little-endian). A value that starts with the
// bytes FF FE is compressed: it runs in one-byte characters (U+0001..U+00FF)
// and every 00 byte switches between one-byte and two-byte characters.
QString text(const unsigned char* bytes, std::size_t size);

// A Date/Time column holds a double: the whole part counts days from
// 1899-12-30, the fraction is the time of day. Before that day the whole part
// is negative and the time of day still counts forward from the start of the
// day (-1.25 is 1899-12-29 06:00). Gives the date and the time of day rounded
// to the millisecond; false for a value outside 100-01-01..9999-12-31.
bool dateTime(double stored, QDate* date, int* msecOfDay);

// What a picture field held, and what it becomes.
enum class PictureForm {
    Bitmap, // the bytes of a .bmp file, kept as they are
    Unwrapped, // an OLE object wrapping a bitmap; the bitmap is taken out
    KeptAsStored, // anything else: kept byte for byte
};

// Takes the bitmap out of an OLE object that wraps one ("Package" with an
// embedded .bmp file, or a class whose native data is the bitmap itself).
// Every other value comes back unchanged.
QByteArray picture(const QByteArray& stored, PictureForm* form);

} // namespace JetDecode
