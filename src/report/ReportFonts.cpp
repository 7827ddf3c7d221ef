/*
 * Maps each text style to a fixed color and to a Liberation Sans or Mono font sized in layout
 * units. The fonts are built once, on the first call to font(), and ensureLoaded() runs before any
 * of them is created, so both families are already known to Qt when the QFont objects are made.
 */
#include "report/ReportFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <array>

namespace {

const QString sansFamily = QStringLiteral("Liberation Sans");
const QString monoFamily = QStringLiteral("Liberation Mono");

QFont makeFont(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont font(family);
    // Points become layout units: 10 pt is 10 × 1200 / 72 ≈ 166.67, which rounds to a pixel size
    // of 167, while 9 pt gives exactly 150.
    font.setPixelSize(qRound(points * ReportFonts::UnitsPerInch / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(true);
    // At 1200 units an inch hinting would only distort the outlines.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleHint(family == monoFamily ? QFont::TypeWriter : QFont::SansSerif);
    return font;
}

} // namespace

void ReportFonts::ensureLoaded()
{
    // The check runs only on the first call, so a later call returns at once even if no font file
    // was added.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList families = QFontDatabase::families();
    // Fonts are added from the folder only when at least one of the two families is missing from
    // Qt's database.
    if (families.contains(sansFamily) && families.contains(monoFamily))
        return;
    const QDir dir(QStringLiteral("/usr/share/fonts/truetype/liberation"));
    for (const QString& file :
         dir.entryList({QStringLiteral("LiberationSans-*.ttf"), QStringLiteral("LiberationMono-*.ttf")}))
        QFontDatabase::addApplicationFont(dir.filePath(file));
}

namespace {
QFont createFont(ReportFonts::Style style)
{
    using Style = ReportFonts::Style;
    switch (style) {
    case Style::Title:
        return makeFont(sansFamily, 14, true);
    case Style::Heading:
        return makeFont(sansFamily, 12, true);
    case Style::Label:
        return makeFont(sansFamily, 10);
    case Style::Value:
        return makeFont(monoFamily, 10);
    case Style::ColumnHead:
        return makeFont(sansFamily, 10);
    case Style::Cell:
        return makeFont(sansFamily, 9);
    case Style::Total:
        return makeFont(sansFamily, 10, true);
    case Style::NoteLabel:
        return makeFont(sansFamily, 10, true);
    case Style::Note:
        return makeFont(sansFamily, 10, true, true);
    }
    return makeFont(sansFamily, 10);
}
} // namespace

QFont ReportFonts::font(Style style)
{
    // Fonts are asked for once per drawn text; building them once keeps that cheap.
    static const std::array<QFont, 9> fonts = [] {
        ensureLoaded();
        std::array<QFont, 9> all;
        for (int i = 0; i < 9; ++i)
            all[i] = createFont(Style(i));
        return all;
    }();
    return fonts[int(style)];
}

QColor ReportFonts::color(Style style)
{
    switch (style) {
    case Style::Title:
    case Style::Heading:
    case Style::Label:
        return QColor(0x00, 0x00, 0x80); // navy
    case Style::ColumnHead:
        return QColor(0x80, 0x00, 0x00); // maroon
    case Style::NoteLabel:
        return QColor(0xFF, 0x00, 0x00); // red
    default:
        return Qt::black;
    }
}
