#include "ui/window_style.h"

#include "ui/night_vision.h"
#include "ui/palette_change.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {
const char kDesignedColour[] = "designedTextColour";

// What a widget's text is drawn on: the nearest of itself and its parents that fills its
// background, or its window; backgrounds are roles, never colours set on a widget. Read from
// the application's palette: while a new one spreads, the parents' are not all updated.
QColor backgroundBehind(const QWidget *widget)
{
    const QWidget *filled = widget;
    while (!filled->autoFillBackground() && !filled->isWindow() && filled->parentWidget())
        filled = filled->parentWidget();
    return QApplication::palette(filled).color(filled->backgroundRole());
}

void showDesignedColour(QWidget *widget)
{
    const QColor designed = widget->property(kDesignedColour).value<QColor>();
    // This role alone set: a copy of the widget's palette would pin every other role to the
    // palette of the moment.
    QPalette palette;
    palette.setColor(
        QPalette::WindowText,
        ShownTextColour(designed, backgroundBehind(widget), QApplication::palette(widget)));
    widget->setPalette(palette);
}
} // namespace

QFont Arial(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetTextColor(QWidget *widget, const QColor &color)
{
    const bool watched = widget->property(kDesignedColour).isValid();
    widget->setProperty(kDesignedColour, color);
    if (!watched)
        WhenPaletteChanges(widget, [widget] { showDesignedColour(widget); });
    showDesignedColour(widget);
}

void FillWithBase(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Base);
}

void KeepOnScreen(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return;
    const int left = qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width()));
    const int top = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()));
    window->move(window->pos() + QPoint(left, top) - frame.topLeft());
}
