#include "windows/timing/timing_chart.h"

#include "core/timing/light_curve.h"
#include "core/timing/timing_solver.h"
#include "ui/night_vision.h"
#include "ui/palette_change.h"
#include "windows/timing/axis_ticks.h"

#include <QApplication>

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {
// Frames shown either side of a flash.
constexpr int kFlashMargin = 6;
} // namespace

TimingChart::TimingChart(QWidget *parent)
    // The chart given to the constructor is owned by the view; one set later would orphan the
    // view's default chart.
    : QChartView(new QChart, parent)
    , m_curve(new QLineSeries)
    , m_model(new QLineSeries)
    , m_flashes(new QScatterSeries)
    , m_unmatched(new QScatterSeries)
    , m_x(new QValueAxis)
    , m_y(new QValueAxis)
{
    QChart *const chart = this->chart();
    m_curve->setName(tr("Light curve"));
    m_model->setName(tr("Fitted model"));
    m_flashes->setName(tr("Flashes"));
    m_unmatched->setName(tr("Flashes matching no firing"));
    m_flashes->setMarkerSize(9);
    m_unmatched->setMarkerSize(9);
    // Told apart by shape as well: at night both marks are red.
    m_unmatched->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    for (QXYSeries *series :
         {static_cast<QXYSeries *>(m_curve), static_cast<QXYSeries *>(m_model),
          static_cast<QXYSeries *>(m_flashes), static_cast<QXYSeries *>(m_unmatched)})
        chart->addSeries(series);
    m_x->setTitleText(tr("Frame"));
    m_y->setTitleText(tr("Signal"));
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(m_x);
        series->attachAxis(m_y);
    }
    showColours();
    WhenPaletteChanges(this, [this] { showColours(); });
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(4, 4, 4, 4));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    showWhole();
}

void TimingChart::showColours()
{
    // The chart's own theme knows no palette: its plot, words and lines take the windows'
    // colours, the series their designed ones made readable there.
    const QPalette palette = QApplication::palette(this);
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const auto readable = [&](const QColor &designed) {
        return ShownTextColour(designed, base, palette);
    };
    QChart *const chart = this->chart();
    chart->setBackgroundBrush(base);
    chart->setBackgroundPen(palette.color(QPalette::Mid));
    chart->legend()->setLabelColor(text);
    setBackgroundBrush(palette.color(QPalette::Window));
    for (QValueAxis *axis : {m_x, m_y}) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(text);
        axis->setGridLineColor(palette.color(QPalette::Mid));
    }
    m_curve->setPen(QPen(readable(QColor(0x1f, 0x4e, 0x79)), 1.2));
    m_model->setPen(QPen(readable(QColor(0xd0, 0x50, 0x00)), 1.2, Qt::DashLine));
    m_flashes->setColor(readable(QColor(0x00, 0x80, 0x00)));
    m_unmatched->setColor(readable(QColor(0xb0, 0x00, 0x00)));
}

void TimingChart::showCurve(const LightCurve &curve)
{
    m_frames.assign(curve.frame.begin(), curve.frame.end());
    m_signal = curve.signal;
    QList<QPointF> points;
    points.reserve(curve.rows());
    for (int r = 0; r < curve.rows(); ++r)
        points.append(QPointF(m_frames[std::size_t(r)], m_signal[std::size_t(r)]));
    m_curve->replace(points);
    m_model->clear();
    m_flashes->clear();
    m_unmatched->clear();
    m_flashRows.clear();
    showWhole();
}

void TimingChart::showResult(const LightCurve &curve, const TimingResult &result)
{
    QList<QPointF> model;
    model.reserve(curve.rows());
    for (int r = 0; r < curve.rows(); ++r)
        model.append(QPointF(m_frames[std::size_t(r)], result.model[std::size_t(r)]));
    m_model->replace(model);
    QList<QPointF> matched;
    QList<QPointF> unmatched;
    m_flashRows.clear();
    for (const FlashReport &flash : result.flashes) {
        const auto peak = std::size_t(flash.found.peakRow);
        (flash.firing ? matched : unmatched).append(QPointF(m_frames[peak], m_signal[peak]));
        m_flashRows.emplace_back(flash.found.firstRow, flash.found.lastRow);
    }
    m_flashes->replace(matched);
    m_unmatched->replace(unmatched);
}

void TimingChart::showWhole()
{
    showRows(0, int(m_frames.size()) - 1);
}

void TimingChart::showFlash(int flash)
{
    if (flash < 0 || flash >= int(m_flashRows.size()))
        return;
    const auto [first, last] = m_flashRows[std::size_t(flash)];
    showRows(std::max(first - kFlashMargin, 0),
             std::min(last + kFlashMargin, int(m_frames.size()) - 1));
}

void TimingChart::showRows(int first, int last)
{
    chart()->zoomReset();
    if (first > last) {
        // No curve yet: a few frames and a signal from 0 to 1, with ticks to match.
        setRange(m_x, 0, 10, true);
        setRange(m_y, 0, 1, false);
        return;
    }
    const auto from = m_signal.begin() + first;
    const auto to = m_signal.begin() + last + 1;
    const double low = *std::min_element(from, to);
    const double high = *std::max_element(from, to);
    const double room = std::max((high - low) * 0.08, 1e-9);
    setRange(m_x, m_frames[std::size_t(first)],
             std::max(m_frames[std::size_t(last)], m_frames[std::size_t(first)] + 1), true);
    setRange(m_y, low - room, high + room, false);
}

void TimingChart::setRange(QValueAxis *axis, double from, double to, bool whole)
{
    const AxisTicks ticks = RoundTicks(to - from, kMostTicks, whole);
    // Ticks on the multiples of the step, wherever the range begins. Range and step change in
    // the order that never asks for more ticks than either the old or the new pair does.
    // An axis starts with a step of 0: dynamic ticks only once it has one.
    axis->setTickAnchor(0);
    if (ticks.step < axis->tickInterval()) {
        axis->setRange(from, to);
        axis->setTickInterval(ticks.step);
    } else {
        axis->setTickInterval(ticks.step);
        axis->setRange(from, to);
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(ticks.decimals)
                         + QStringLiteral("f"));
}
