#pragma once

#include <QColor>
#include <QFont>
#include <Qt>

class QWidget;

// The look the windows share: their fonts, text colours and title bars.
QFont Arial(int pixelSize, bool bold = false);
// The designed colour as designed on a light background; on a dark theme's or night vision's
// background it is made readable (ShownTextColour), again at each change of palette.
void SetTextColor(QWidget *widget, const QColor &color);
// The designed white: the palette's base, white in a light theme and dark in a dark one.
void FillWithBase(QWidget *widget);
// A window whose designed place lies off its screen's available area is moved just inside it.
void KeepOnScreen(QWidget *window);

// 0x008000, the notices' and "Connected"'s green.
inline const QColor kNoticeGreen {0x00, 0x80, 0x00};
// 0x0000FF, the red of "Awaiting": what did not happen is never shown in the green of success.
inline const QColor kWarningRed {0xFF, 0x00, 0x00};

// A window whose title bar holds the close box alone.
inline constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
