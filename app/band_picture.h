#pragma once

#include <QPalette>
#include <QPixmap>
#include <QString>

// A picture of the connection band, whose light window holds a state word: white by day as
// designed; on a dark palette (a dark theme, night vision) the window takes the palette's base,
// so that the word, made readable on that base, reads on it.
[[nodiscard]] QPixmap BandPicture(const QString &svgPath, QSize size, const QPalette &palette,
                                  qreal pixelRatio);
