/*
 * Builds the about dialog by hand as a fixed 591 by 299 window. It holds a centred link label
 * under the title and an OK button in the bottom-right corner, and it paints its own background
 * and title in paintEvent instead of using child widgets for them. A click on the link goes to the
 * Desktop port, which is held by reference and so must outlive the dialog. OK accepts the dialog.
 */
#include "help/TFAbout.h"

#include "controls/LinkLabel.h"
#include "controls/ProductInfo.h"
#include "ports/Desktop.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
// The title's top and its pixel size. The constructor puts the link 24 pixels below the title's
// baseline, at y = 60 + 35 + 24 = 119. paintEvent uses the same two values for the baseline and
// for the gradient span.
constexpr int TitleTop = 60;
constexpr int TitlePixels = 35;

QFont titleFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(TitlePixels);
    font.setBold(true);
    return font;
}
} // namespace

TFAbout::TFAbout(Desktop& desktop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_desktop(desktop)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(591, 299);

    ui.Label1 = new LinkLabel(ProductInfo::WebAddress, this);
    ui.Label1->setObjectName(QStringLiteral("Label1"));
    ui.Label1->setAlignment(Qt::AlignCenter);
    ui.Label1->setGeometry(0, TitleTop + TitlePixels + 24, width(), 24);

    ui.GBO = new QPushButton(QStringLiteral("OK"), this);
    ui.GBO->setObjectName(QStringLiteral("GBO"));
    ui.GBO->setDefault(true);
    // The button is at least 90 by 28, or larger if the style's size hint asks for more. It is
    // moved only after the resize, so the 16-pixel margin is measured from its final size.
    ui.GBO->resize(ui.GBO->sizeHint().expandedTo(QSize(90, 28)));
    ui.GBO->move(width() - ui.GBO->width() - 16, height() - ui.GBO->height() - 16);

    connect(ui.Label1, &LinkLabel::clicked, this, &TFAbout::Label1Click);
    connect(ui.GBO, &QPushButton::clicked, this, &TFAbout::GBOClick);
}

void TFAbout::Label1Click() { m_desktop.openAddress(ProductInfo::WebAddress); }

void TFAbout::GBOClick() { accept(); }

void TFAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The background picture: a sky gradient with a road sweeping across it.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(0xf4, 0xf8, 0xff));
    sky.setColorAt(1.0, QColor(0xb8, 0xcd, 0xea));
    painter.fillRect(rect(), sky);
    QPainterPath road;
    road.moveTo(0, height());
    road.cubicTo(width() * 0.35, height() * 0.70, width() * 0.65, height() * 0.95, width(), height() * 0.72);
    road.lineTo(width(), height());
    road.closeSubpath();
    painter.fillPath(road, QColor(0x5a, 0x6b, 0x85, 90));

    // The title, drawn twice over itself: a hatched layer, then a gradient fill.
    QPainterPath title;
    const QFont font = titleFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(ProductInfo::Title);
    // Centred by the text's advance width in the title font. The baseline sits at TitleTop +
    // TitlePixels = 95.
    title.addText((width() - textWidth) / 2.0, TitleTop + TitlePixels, font, ProductInfo::Title);
    painter.save();
    // The hatched copy is shifted 3 pixels right and down. It sits inside save/restore so that the
    // gradient layer is drawn untranslated on top of it.
    painter.translate(3, 3);
    painter.fillPath(title, QBrush(QColor(0x0b, 0x2a, 0x5b, 140), Qt::BDiagPattern));
    painter.restore();
    // The gradient runs vertically over the title's pixel height, from y 60 to 95, so each glyph
    // shades from top to bottom.
    QLinearGradient fill(0, TitleTop, 0, TitleTop + TitlePixels);
    fill.setColorAt(0.0, QColor(0x2f, 0x6f, 0xc9));
    fill.setColorAt(1.0, QColor(0x0b, 0x2a, 0x5b));
    painter.fillPath(title, fill);
}
