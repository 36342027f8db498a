/*
 * Switches the whole application between its day look and a red-on-black night look, and maps
 * colours and images to what that look shows. One function-local NightState records whether night
 * is on, along with the palette and style name to restore. SetNightVision is the only function
 * that writes it. NightVisionOn, ShownColour, ShownImage and the NightStyle overrides all read it,
 * so their output follows the latest switch. NightStyle sends item pixmaps through ShownImage and
 * redraws focus frames, while setColours fills the palette roles of one colour group with reds or
 * black.
 */
#include "ui/night_vision.h"

#include "ui/readable_colour.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>

namespace {
struct NightState
{
    // day and dayStyle are captured when night is switched on and read back when it is switched
    // off.
    bool on = false;
    QPalette day;
    QString dayStyle;
};

NightState &state()
{
    static NightState night;
    return night;
}

// The pictures of labels and buttons, drawn through the style, lose their hues at night.
class NightStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawItemPixmap(QPainter *painter, const QRect &rect, int alignment,
                        const QPixmap &pixmap) const override
    {
        if (!NightVisionOn()) {
            QProxyStyle::drawItemPixmap(painter, rect, alignment, pixmap);
            return;
        }
        // Each pixel keeps only a red as bright as its brightest channel; the device pixel ratio
        // is set again so a high-density pixmap keeps its drawn size.
        QPixmap red = QPixmap::fromImage(ShownImage(pixmap.toImage()));
        red.setDevicePixelRatio(pixmap.devicePixelRatio());
        QProxyStyle::drawItemPixmap(painter, rect, alignment, red);
    }

    // The plain style inverts the pixels under a focus frame: cyan around red.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameFocusRect || !NightVisionOn()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option);
        const QColor text = option->palette.color(QPalette::WindowText);
        // A frame drawn over a background of the text colour, such as a highlighted row whose
        // Highlight is the same full red, would vanish in red, so black is used there.
        const bool onText = focus != nullptr && focus->backgroundColor == text;
        painter->save();
        painter->setPen(QPen(onText ? QColor(Qt::black) : text, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// text is the red of the text-like roles only; the other roles get fixed dark reds, so the
// Disabled group differs from the others in those text-like roles alone.
void setColours(QPalette &palette, QPalette::ColorGroup group, int text)
{
    const QColor red(text, 0, 0);
    const auto set = [&](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(group, role, color);
    };
    set(QPalette::Window, Qt::black);
    set(QPalette::WindowText, red);
    set(QPalette::Base, QColor(0x10, 0, 0));
    set(QPalette::AlternateBase, QColor(0x1C, 0, 0));
    set(QPalette::Text, red);
    set(QPalette::PlaceholderText, QColor(0x90, 0, 0));
    set(QPalette::Button, QColor(0x1C, 0, 0));
    set(QPalette::ButtonText, red);
    set(QPalette::BrightText, red);
    set(QPalette::Light, QColor(0x50, 0, 0));
    set(QPalette::Midlight, QColor(0x38, 0, 0));
    set(QPalette::Mid, QColor(0x30, 0, 0));
    set(QPalette::Dark, QColor(0x24, 0, 0));
    set(QPalette::Shadow, Qt::black);
    // The chosen item in full red, its text black: as clear as text on the window.
    set(QPalette::Highlight, red);
    set(QPalette::HighlightedText, Qt::black);
    set(QPalette::ToolTipBase, QColor(0x1C, 0, 0));
    set(QPalette::ToolTipText, red);
    set(QPalette::Link, red);
    set(QPalette::LinkVisited, QColor(0xC0, 0, 0));
}
} // namespace

QPalette NightPalette()
{
    QPalette palette;
    setColours(palette, QPalette::Active, 0xFF);
    setColours(palette, QPalette::Inactive, 0xFF);
    // Turned off is told apart, at a lower red.
    setColours(palette, QPalette::Disabled, 0x80);
    return palette;
}

bool NightVisionOn()
{
    return state().on;
}

void SetNightVision(bool on)
{
    NightState &night = state();
    // A repeated switch-on returns here; going on would overwrite day with the night palette and
    // lose the look to restore.
    if (on == night.on)
        return;
    night.on = on;
    if (on) {
        night.day = QApplication::palette();
        night.dayStyle = QApplication::style()->name();
        // Qt's plain style draws with the palette's colours alone; the usual styles add white
        // and grey shades of their own.
        QApplication::setStyle(new NightStyle(QStringLiteral("Windows")));
        QApplication::setPalette(NightPalette());
    } else {
        QApplication::setStyle(night.dayStyle);
        QApplication::setPalette(night.day);
    }
}

QColor ShownColour(const QColor &real)
{
    if (!NightVisionOn())
        return real;
    const QColor rgb = real.toRgb();
    // Example: (40, 200, 90) at alpha 128 becomes (200, 0, 0) at alpha 128, so levels and
    // translucency stay.
    return QColor(std::max({rgb.red(), rgb.green(), rgb.blue()}), 0, 0, rgb.alpha());
}

QImage ShownImage(const QImage &real)
{
    if (!NightVisionOn())
        return real;
    // ARGB32 lets each scanline be read as QRgb words with unpremultiplied channels, whatever the
    // source format.
    QImage red = real.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < red.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(red.scanLine(y));
        for (int x = 0; x < red.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] =
                qRgba(std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}), 0, 0, qAlpha(pixel));
        }
    }
    return red;
}

QColor ShownTextColour(const QColor &designed, const QColor &background, const QPalette &palette)
{
    // The red-only colour is then made readable; with night on, ReadableOn raises its red rather
    // than paling it.
    return ReadableOn(ShownColour(designed), background, palette.color(QPalette::WindowText),
                      NightVisionOn());
}
