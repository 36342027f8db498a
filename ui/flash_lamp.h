#pragma once

#include "core/pulse/color_value.h"

#include <QColor>
#include <QWidget>

// A round lamp, lit and bright, with a reflection: shows one settable colour and reports the
// release of any mouse button over it, or Space or Enter while it has the keyboard.
class FlashLamp : public QWidget
{
    Q_OBJECT
public:
    explicit FlashLamp(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    ColorValue colorValue() const;
    void setColorValue(ColorValue color);

    QSize sizeHint() const override { return {36, 36}; }

signals:
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_color;
};
