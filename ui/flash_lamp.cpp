/*
 * Paints a round lamp in the current colour with a radial glow and a white highlight, passing each
 * colour through ShownColour, and adds a dotted frame while the lamp has focus. A mouse release
 * inside the widget, or Space, Return or Enter, emits mouseReleased. The colour is kept as an RGB
 * QColor and converted to and from ColorValue on demand.
 */
#include "ui/flash_lamp.h"

#include "ui/night_vision.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

FlashLamp::FlashLamp(QWidget *parent)
    : QWidget(parent)
    , m_color(Qt::black)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FlashLamp::setColor(const QColor &color)
{
    // Stored as RGB, so the red, green and blue reads in colorValue are taken in that colour
    // space.
    m_color = color.toRgb();
    update();
}

ColorValue FlashLamp::colorValue() const
{
    return RGBToColor(m_color.red(), m_color.green(), m_color.blue());
}

void FlashLamp::setColorValue(ColorValue color)
{
    setColor(QColor(Red(color), Green(color), Blue(color)));
}

void FlashLamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest square that fits the widget, less 2 pixels so the 1-pixel rim is not clipped; a
    // 36 by 36 widget gives a 34-pixel lamp placed at 1,1.
    const qreal side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2, (height() - side) / 2, side, side);
    const QPointF centre = lamp.center();
    const qreal radius = side / 2;

    // Lit: the colour glows from the middle and darkens towards the rim. At night in its red
    // intensity; colorValue() stays the pulse's colour.
    QRadialGradient glow(centre, radius, centre - QPointF(radius / 4, radius / 4));
    glow.setColorAt(0, ShownColour(m_color.lighter(135)));
    glow.setColorAt(0.7, ShownColour(m_color));
    glow.setColorAt(1, ShownColour(m_color.darker(170)));
    painter.setPen(QPen(ShownColour(m_color.darker(250)), 1));
    painter.setBrush(glow);
    painter.drawEllipse(lamp);

    // The reflection: a soft white highlight in the upper left.
    const QRectF shine(lamp.left() + side * 0.2, lamp.top() + side * 0.1, side * 0.45, side * 0.32);
    QRadialGradient highlight(shine.center(), shine.width() / 2);
    highlight.setColorAt(0, ShownColour(QColor(255, 255, 255, 210)));
    highlight.setColorAt(1, ShownColour(QColor(255, 255, 255, 0)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight);
    painter.drawEllipse(shine);

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

// Taking the press makes the release come here.
void FlashLamp::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void FlashLamp::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only a release still inside the lamp counts, so dragging away before letting go cancels it.
    if (rect().contains(event->position().toPoint()))
        emit mouseReleased();
}

void FlashLamp::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit mouseReleased();
        return;
    default:
        // Other keys go to QWidget, which leaves them to the parent.
        QWidget::keyPressEvent(event);
    }
}
