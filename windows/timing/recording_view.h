#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/frame_region.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

// A frame of the recording with the region whose light makes the curve drawn on it; a drag
// over the frame chooses another region.
class RecordingView : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingView(QWidget *parent = nullptr);

    void show(const FramePicture &picture, const FrameRegion &region);
    void clear();
    [[nodiscard]] const FrameRegion &region() const { return m_region; }
    [[nodiscard]] QSize sizeHint() const override { return QSize(320, 240); }

signals:
    void regionChosen(const FrameRegion &region);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where the frame is drawn, and a point of the widget in the frame's pixels.
    [[nodiscard]] QRectF frameArea() const;
    [[nodiscard]] QPoint framePoint(const QPointF &at) const;
    [[nodiscard]] FrameRegion dragged() const;

    QImage m_image;
    FrameRegion m_region;
    std::optional<QPoint> m_dragFrom;
    QPoint m_dragTo;
};

// The picture as an image.
[[nodiscard]] QImage ImageOf(const FramePicture &picture);
