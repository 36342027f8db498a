#pragma once

#include "core/pulse/color_value.h"
#include "core/pulse/waveforms.h"

#include <QList>
#include <QObject>
#include <QWidget>
#include <optional>
#include <vector>

// A bar series: one bar per point, from x to x + 1, filled with the point's colour. Points are
// appended in order of x, so the point of index i has x = i.
class BarSeries : public QObject
{
    Q_OBJECT
public:
    // The series belongs to its owner (the chart) and is destroyed with it.
    explicit BarSeries(QObject *owner);

    void append(double x, double y, ColorValue color);
    void append(const std::vector<ChartPoint> &points);
    // The points replaced whole: a redraw keeps the series.
    void setPoints(const std::vector<ChartPoint> &points);
    int count() const { return int(m_points.size()); }
    const std::vector<ChartPoint> &points() const { return m_points; }
    ColorValue colorOf(int index) const { return m_points.at(std::size_t(index)).color; }

    // The series' own colour; no bar is painted with it.
    ColorValue seriesColor() const { return m_seriesColor; }
    void setSeriesColor(ColorValue color);

signals:
    void changed();

private:
    std::vector<ChartPoint> m_points;
    ColorValue m_seriesColor = 0x0000FF;
};

// The pulse chart: time in ms along x from 0 to the upper bound, level 0..255 along y with room
// above, its bar series painted as touching coloured bars. No zoom, legend, title or frame.
class PulseChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxLevel = 255;
    // The top of the plot: a little room above the highest level, so that a full-level curve
    // shows as bars under the plot's own grey rather than filling the plot.
    static constexpr double kTopLevel = 285;

    explicit PulseChart(QWidget *parent = nullptr);

    // The series take the chart as owner.
    void addSeries(BarSeries *series);
    // Removes and destroys every series.
    void clearSeries();
    QList<BarSeries *> series() const;

    double upperX() const { return m_upperX; }
    void setUpperX(double upper);

    // A line across the plot at this time (ms), as a preview plays; none when not set.
    std::optional<double> playhead() const { return m_playhead; }
    void setPlayhead(std::optional<double> ms);

    // Dragging with the left button over the plot draws: each move gives the bar and level
    // where the pointer was and where it is.
    void setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    // The pixel of a time (ms) and level on the plot, as the chart is now laid out.
    QPoint positionOf(double ms, double level) const;

    QSize sizeHint() const override { return {841, 387}; }

signals:
    void strokeStarted();
    // From bar fromSample at fromLevel to bar toSample at toLevel, levels 0 to 255.
    void levelsDrawn(int fromSample, int fromLevel, int toSample, int toLevel);
    void strokeEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect plotRect() const;
    double extentX() const;
    // The bar and level under a pixel.
    QPoint barAndLevelAt(const QPoint &position) const;

    double m_upperX = 10;
    std::optional<double> m_playhead;
    bool m_drawingEnabled = false;
    // The bar and level of the stroke's last position; none outside a stroke.
    std::optional<QPoint> m_strokeAt;
};
