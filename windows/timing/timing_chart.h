#pragma once

#include <QChartView>

class QLineSeries;
class QScatterSeries;
class QValueAxis;
struct LightCurve;
struct TimingResult;

// The light curve against the frame numbers, the fitted model over it and the flashes marked;
// the whole recording or one flash, and a rectangle dragged with the mouse zooms in.
class TimingChart : public QChartView
{
    Q_OBJECT
public:
    explicit TimingChart(QWidget *parent = nullptr);

    // A new curve: its points alone, the model and the marks cleared.
    void showCurve(const LightCurve &curve);
    void showResult(const LightCurve &curve, const TimingResult &result);
    // The whole curve, or the frames about one flash (counted from 0 in row order).
    void showWhole();
    void showFlash(int flash);

    QLineSeries *curveSeries() const { return m_curve; }
    QLineSeries *modelSeries() const { return m_model; }
    QScatterSeries *flashSeries() const { return m_flashes; }

private:
    void showColours();
    void showRows(int first, int last);
    // whole: frame numbers, never a tick between two.
    void setRange(QValueAxis *axis, double from, double to, bool whole);
    static constexpr int kMostTicks = 8;

    QLineSeries *m_curve;
    QLineSeries *m_model;
    QScatterSeries *m_flashes;
    QScatterSeries *m_unmatched;
    QValueAxis *m_x;
    QValueAxis *m_y;
    std::vector<double> m_frames;
    std::vector<double> m_signal;
    std::vector<std::pair<int, int>> m_flashRows;
};
