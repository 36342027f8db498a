/*
 * Renders an SVG band picture at a given size and pixel ratio. When the palette's base is dark, it
 * first swaps the word window's fill and stroke for the palette's base and mid colours.
 */
#include "app/band_picture.h"

#include "ui/readable_colour.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
// How the pictures draw the window of their word.
constexpr char kWordWindow[] = R"svg(fill="url(#window)" stroke="#CFDCEC")svg";
} // namespace

QPixmap BandPicture(const QString &svgPath, QSize size, const QPalette &palette, qreal pixelRatio)
{
    QFile file(svgPath);
    // A file that cannot be opened gives empty data, and the result is then a transparent picture.
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QColor base = palette.color(QPalette::Base);
    // Every occurrence of the exact attribute text is replaced; a window written differently keeps
    // its light look.
    if (IsDarkBackground(base)) {
        svg.replace(kWordWindow,
                    QStringLiteral(R"svg(fill="%1" stroke="%2")svg")
                        .arg(base.name(), palette.color(QPalette::Mid).name())
                        .toLatin1());
    }
    // The pixmap holds size times ratio device pixels but draws at size: 190 × 60 at ratio 2 is
    // 380 × 120 pixels.
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}
