#pragma once

#include <QColor>
#include <QFont>

// The looks of the dossier's texts. Fonts are sized in layout units (1/1200
// inch) so that the layout is the same on every paint device.
class ReportFonts {
public:
    enum class Style {
        Title,
        Heading,
        Label,
        Value,
        ColumnHead,
        Cell,
        Total,
        NoteLabel,
        Note
    };

    static constexpr int UnitsPerInch = 1200;

    static QFont font(Style style);
    static QColor color(Style style);

    // Makes sure the Arial-compatible Liberation fonts are known to Qt, loading
    // them from the system's font folder when fontconfig did not offer them.
    static void ensureLoaded();
};
