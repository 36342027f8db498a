/*
 * Paints bar series as touching coloured bars over a grid with labelled time and level axes, and
 * turns left-button drags over the plot into drawing signals. A BarSeries emits changed on every
 * edit. addSeries makes the chart its parent and connects that signal to update, so the chart
 * repaints itself and series() finds the series as a direct child. plotRect sizes the plot from
 * the label widths. Scale maps milliseconds and levels to pixels for painting and positionOf,
 * while barAndLevelAt inverts it for the mouse handlers, which keep the last stroke point in
 * m_strokeAt from press to release.
 */
#include "ui/pulse_chart.h"

#include "ui/night_vision.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Tick length, tick-to-label gap and outer margin in pixels; plotRect reserves space with the same
// values paintEvent draws with.
constexpr int kTickLength = 2;
constexpr int kLabelGap = 3;
constexpr int kPadding = 8;
// A neutral mid grey behind the bars, far from white, yellow and black alike, and a dark
// outline along the curve, so that a bar of any colour stands out, one of this grey too.
const QColor kPlotColor(0x8C, 0x8C, 0x8C);
const QColor kGridColor(0x9C, 0x9C, 0x9C);
const QColor kOutlineColor(0x20, 0x20, 0x20);
// The playhead: white within black, seen over bars of any colour and over the plot.
const QColor kPlayheadInner(Qt::white);
const QColor kPlayheadOuter(Qt::black);

// The step of 1, 2 or 5 times a power of ten that cuts range into at most maxSteps steps, and
// never below minimum: the usual steps of a scientific axis.
double niceStep(double range, int maxSteps, double minimum)
{
    // Example: range 285 and 8 steps give raw 35.6 and magnitude 10; the first factor reaching it
    // is 5, so the step is 50. For raw 6, no factor reaches it and 10 is used. A maxSteps below 1
    // is taken as 1.
    const double raw = range / std::max(maxSteps, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * magnitude >= raw) {
            step = factor * magnitude;
            break;
        }
    }
    // With range 10 and 50 steps, raw 0.2 gives 0.2, raised here to the minimum of 1.
    return std::max(step, minimum);
}

QString tickLabel(double value)
{
    return QString::number(value, 'g', 10);
}

// Maps chart values to pixels of the plot area.
struct Scale
{
    QRect plot;
    double upperX;

    int x(double value) const
    {
        // Example: upperX 10 and a plot 800 px wide from x 40 map 2.5 ms to 240.
        return plot.left() + int(std::lround(value / upperX * plot.width()));
    }
    int y(double value) const
    {
        // bottom()+1 is the row under the plot, so level 0 lies just below it and kTopLevel at
        // top(); with a 285 px plot, level 255 sits 30 px below the top.
        return plot.bottom() + 1 - int(std::lround(value / PulseChart::kTopLevel * plot.height()));
    }
};
} // namespace

BarSeries::BarSeries(QObject *owner)
    : QObject(owner)
{
}

void BarSeries::append(double x, double y, ColorValue color)
{
    m_points.push_back({x, y, color});
    emit changed();
}

void BarSeries::append(const std::vector<ChartPoint> &points)
{
    m_points.insert(m_points.end(), points.begin(), points.end());
    // One changed for the whole batch, where appending point by point emits once per point.
    emit changed();
}

void BarSeries::setPoints(const std::vector<ChartPoint> &points)
{
    m_points = points;
    emit changed();
}

void BarSeries::setSeriesColor(ColorValue color)
{
    m_seriesColor = color;
    emit changed();
}

PulseChart::PulseChart(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent fills the whole widget with the window colour first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PulseChart::addSeries(BarSeries *series)
{
    series->setParent(this);
    connect(series, &BarSeries::changed, this, qOverload<>(&QWidget::update));
    update();
}

void PulseChart::clearSeries()
{
    // Each deleted series leaves the chart's children, so series() is empty afterwards.
    qDeleteAll(series());
    update();
}

QList<BarSeries *> PulseChart::series() const
{
    return findChildren<BarSeries *>(Qt::FindDirectChildrenOnly);
}

void PulseChart::setUpperX(double upper)
{
    m_upperX = upper;
    update();
}

void PulseChart::setPlayhead(std::optional<double> ms)
{
    // Equal values, both unset or the same time, skip the repaint.
    if (ms == m_playhead)
        return;
    m_playhead = ms;
    update();
}

double PulseChart::extentX() const
{
    // An empty or negative extent still gets a readable unit axis.
    return m_upperX > 0 ? m_upperX : 1;
}

QRect PulseChart::plotRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    // Left margin: the widest level label, 255, plus gap and tick. Right margin: half the last
    // time label, which is centred on the plot's right edge.
    const int left =
        kPadding + metrics.horizontalAdvance(tickLabel(kMaxLevel)) + kLabelGap + kTickLength;
    const int right = kPadding + metrics.horizontalAdvance(tickLabel(extentX())) / 2 + 1;
    const int top = kPadding + lineHeight / 2;
    const int bottom = kPadding + kTickLength + kLabelGap + 2 * lineHeight;
    // At least 1 px each way, so the divisions by width and height in Scale and barAndLevelAt
    // never divide by zero.
    return QRect(left, top, std::max(width() - left - right, 1),
                 std::max(height() - top - bottom, 1));
}

QPoint PulseChart::positionOf(double ms, double level) const
{
    const Scale scale {plotRect(), extentX()};
    return {scale.x(ms), scale.y(level)};
}

QPoint PulseChart::barAndLevelAt(const QPoint &position) const
{
    const QRect plot = plotRect();
    const double ms = double(position.x() - plot.left()) / plot.width() * extentX();
    const double level = double(plot.bottom() + 1 - position.y()) / plot.height() * kTopLevel;
    // Example: plot 800 px wide from 40 and extent 10; x 250 gives 2.625 ms, bar 2. The level is
    // rounded and clamped to 0..255, so the room above 255 draws 255; the bar is not clamped.
    return {int(std::floor(ms)), std::clamp(int(std::lround(level)), 0, int(kMaxLevel))};
}

void PulseChart::mousePressEvent(QMouseEvent *event)
{
    // Drawing off, another button or a press outside the plot start no stroke, so m_strokeAt stays
    // empty.
    if (!m_drawingEnabled || event->button() != Qt::LeftButton
        || !plotRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = barAndLevelAt(event->position().toPoint());
    m_strokeAt = at;
    emit strokeStarted();
    // A zero-length segment sets the bar under the pointer even if the mouse never moves.
    emit levelsDrawn(at.x(), at.y(), at.x(), at.y());
}

void PulseChart::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_strokeAt || !event->buttons().testFlag(Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint from = *m_strokeAt;
    const QPoint to = barAndLevelAt(event->position().toPoint());
    // Segments run from the previous point, so a fast drag that skips bars still gives both ends.
    if (to == from)
        return;
    m_strokeAt = to;
    emit levelsDrawn(from.x(), from.y(), to.x(), to.y());
}

void PulseChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_strokeAt || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_strokeAt.reset();
    emit strokeEnded();
}

void PulseChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colors = palette();
    painter.fillRect(rect(), colors.window());

    const double upperX = extentX();
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    const QRect plot = plotRect();
    const Scale scale {plot, upperX};
    // At night the plot is as dark as the window, its lines dim red: no grey lights the room.
    const bool night = NightVisionOn();
    // At night the Base role is used instead of the fixed grey, and Mid and Light below replace
    // the grid and outline greys.
    painter.fillRect(plot, night ? colors.color(QPalette::Base) : kPlotColor);

    // About one time line per four-digit width plus 16 px, one level line per two text lines: a
    // 600 px plot with 32 px digits allows 12 steps.
    const double stepX = niceStep(
        upperX, plot.width() / (metrics.horizontalAdvance(QStringLiteral("0000")) + 16), 1);
    const double stepY = niceStep(kTopLevel, plot.height() / (2 * lineHeight), 1);
    painter.setPen(night ? colors.color(QPalette::Mid) : kGridColor);
    // Grid lines start one step in; the axes mark zero.
    for (double v = stepY; v <= kMaxLevel; v += stepY)
        painter.drawLine(plot.left(), scale.y(v), plot.right(), scale.y(v));
    for (double v = stepX; v <= upperX; v += stepX)
        painter.drawLine(scale.x(v), plot.top(), scale.x(v), plot.bottom());

    painter.save();
    // Keeps bars and the playhead band inside the plot; restored before the axes, which lie
    // outside it.
    painter.setClipRect(plot);
    for (const BarSeries *bars : series()) {
        // The curve's contour: up the side of each bar that follows a gap, along every top,
        // down again before a gap and at the end.
        QPolygon outline;
        const auto downToBase = [&] {
            if (!outline.isEmpty())
                outline << QPoint(outline.last().x(), plot.bottom());
        };
        for (const ChartPoint &point : bars->points()) {
            // Skipped points leave a gap in the outline. The test uses m_upperX, not extentX, so
            // with a non-positive bound no bar is drawn.
            if (point.y <= 0 || point.x < 0 || point.x >= m_upperX)
                continue;
            // Levels above kTopLevel are cut at the plot's top.
            const QRect bar(QPoint(scale.x(point.x), scale.y(std::min(point.y, kTopLevel))),
                            QPoint(scale.x(point.x + 1) - 1, plot.bottom()));
            painter.fillRect(
                bar, ShownColour(QColor(Red(point.color), Green(point.color), Blue(point.color))));
            // A run ends where a bar does not start at the outline's last x: bars 0, 1 and 3 give
            // two runs, each taken down to the base.
            if (outline.isEmpty() || outline.last().x() != bar.left()) {
                downToBase();
                outline << QPoint(bar.left(), plot.bottom());
            }
            // Top-left, then the pixel past top-right, so neighbours of different heights join by
            // vertical steps.
            outline << bar.topLeft() << QPoint(bar.right() + 1, bar.top());
        }
        downToBase();
        painter.setPen(night ? colors.color(QPalette::Light) : kOutlineColor);
        painter.drawPolyline(outline);
    }
    if (m_playhead) {
        const int x = scale.x(*m_playhead);
        // A 5 px black band under a 3 px white one leaves a 1 px black edge on each side; at night
        // these show as black and full red.
        painter.fillRect(QRect(x - 2, plot.top(), 5, plot.height()), ShownColour(kPlayheadOuter));
        painter.fillRect(QRect(x - 1, plot.top(), 3, plot.height()), ShownColour(kPlayheadInner));
    }
    painter.restore();

    const QColor axisColor = colors.color(QPalette::WindowText);
    painter.setPen(axisColor);
    // The axes sit one pixel outside the plot, so neither the fill nor the bars cover them.
    painter.drawLine(plot.left() - 1, plot.top(), plot.left() - 1, plot.bottom() + 1);
    painter.drawLine(plot.left() - 1, plot.bottom() + 1, plot.right(), plot.bottom() + 1);

    // Level labels stop at kMaxLevel, so the room above 255 is unlabelled.
    for (double v = 0; v <= kMaxLevel; v += stepY) {
        const int y = scale.y(v);
        painter.drawLine(plot.left() - 1 - kTickLength, y, plot.left() - 2, y);
        const QRect label(0, y - lineHeight / 2, plot.left() - 1 - kTickLength - kLabelGap,
                          lineHeight);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, tickLabel(v));
    }
    const int labelTop = plot.bottom() + 2 + kTickLength + kLabelGap;
    for (double v = 0; v <= upperX; v += stepX) {
        const int x = scale.x(v);
        painter.drawLine(x, plot.bottom() + 2, x, plot.bottom() + 1 + kTickLength);
        const QString text = tickLabel(v);
        const int textWidth = metrics.horizontalAdvance(text);
        // A box twice the text width centred on the tick, so edge labels centre too, in the half
        // label plotRect reserved.
        painter.drawText(QRect(x - textWidth, labelTop, 2 * textWidth, lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.drawText(QRect(plot.left(), labelTop + lineHeight, plot.width(), lineHeight),
                     Qt::AlignHCenter | Qt::AlignTop, tr("Time (ms)"));
}
