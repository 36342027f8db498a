/*
 * Draws a recording frame scaled to fit the widget with its region outlined, and turns a
 * left-button drag over the frame into a new region. Press, move and release are mapped to frame
 * pixels by framePoint through frameArea. m_dragFrom holds the drag's start from press to release,
 * and the release emits regionChosen when the drag covers any pixels.
 */
#include "windows/timing/recording_view.h"

#include "ui/night_vision.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

QImage ImageOf(const FramePicture &picture)
{
    // A picture with no pixels gives a null image, which the view treats as nothing to draw or
    // drag over.
    if (picture.width < 1 || picture.height < 1)
        return QImage();
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.grey.begin() + std::ptrdiff_t(y) * picture.width, picture.width,
                    image.scanLine(y));
    return image;
}

RecordingView::RecordingView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(160, 120);
    setCursor(Qt::CrossCursor);
}

void RecordingView::show(const FramePicture &picture, const FrameRegion &region)
{
    m_image = ImageOf(picture);
    m_region = region;
    update();
}

void RecordingView::clear()
{
    m_image = QImage();
    m_region = FrameRegion();
    update();
}

QRectF RecordingView::frameArea() const
{
    if (m_image.isNull())
        return QRectF();
    // The frame keeps its aspect and is centred, so bars may lie on two sides.
    const QSizeF size = QSizeF(m_image.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPoint RecordingView::framePoint(const QPointF &at) const
{
    const QRectF area = frameArea();
    // One scale serves both axes because the aspect is kept.
    const double scale = area.width() / m_image.width();
    // Clamped to the width, not width minus one: the released pixel is left out, so a drag from 0
    // to the right edge of a 100-pixel frame gives a width of 100.
    return QPoint(std::clamp(int((at.x() - area.left()) / scale), 0, m_image.width()),
                  std::clamp(int((at.y() - area.top()) / scale), 0, m_image.height()));
}

FrameRegion RecordingView::dragged() const
{
    // The pixels from the one pressed up to the one released, that one left out.
    return FrameRegion {
        std::min(m_dragFrom->x(), m_dragTo.x()), std::min(m_dragFrom->y(), m_dragTo.y()),
        std::abs(m_dragTo.x() - m_dragFrom->x()), std::abs(m_dragTo.y() - m_dragFrom->y())};
}

void RecordingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bars around the frame, and the whole widget when there is no image, are black.
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    const QRectF area = frameArea();
    painter.drawImage(area, ShownImage(m_image));
    const double scale = area.width() / m_image.width();
    const auto draw = [&](const FrameRegion &region, const QColor &colour) {
        painter.setPen(QPen(colour, 2));
        painter.drawRect(QRectF(area.left() + region.x * scale, area.top() + region.y * scale,
                                region.width * scale, region.height * scale));
    };
    // A region covering the whole frame is outlined as the frame's own rectangle.
    draw(m_region.whole() ? FrameRegion {0, 0, m_image.width(), m_image.height()} : m_region,
         Qt::red);
    // The yellow outline of the drag in progress is drawn over the red current region.
    if (m_dragFrom)
        draw(dragged(), Qt::yellow);
}

void RecordingView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and presses while no frame is shown, start no drag.
    if (m_image.isNull() || event->button() != Qt::LeftButton)
        return;
    m_dragFrom = framePoint(event->position());
    // A drag starts with no size, so a press alone draws an empty outline.
    m_dragTo = *m_dragFrom;
}

void RecordingView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a left press over a frame are ignored.
    if (!m_dragFrom)
        return;
    m_dragTo = framePoint(event->position());
    update();
}

void RecordingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return;
    m_dragTo = framePoint(event->position());
    const FrameRegion chosen = dragged();
    // The drag ends before the signal, so a slot that shows a frame again sees no drag.
    m_dragFrom.reset();
    update();
    // A click without a drag chooses nothing.
    if (chosen.width > 0 && chosen.height > 0)
        emit regionChosen(chosen);
}
