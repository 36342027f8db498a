#pragma once

#include "core/timing/light_curve.h"
#include "core/timing/timing_solver.h"

#include <QWidget>
#include <optional>

class DeviceLink;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class RecordingPanel;
struct RecordingCurve;
class TimingChart;
class TimingJob;
struct TimingOutcome;

// The Timing tab: a camera's recording of the device's flashes fitted against what the device
// fires, for each frame's UTC. The sequence and its pulse come from the device's listing or
// from files; the fit runs on a worker thread, shows its progress and can be cancelled.
class TimingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TimingWindow(DeviceLink *link, QWidget *parent = nullptr);

    // What the buttons and a drop do, for a path already chosen; a recording is read on a
    // worker thread.
    void openCurve(const QString &path);
    void openEventFile(const QString &path);
    void openPulseFile(const QString &path);
    void openBackupFolder(const QString &folder);
    void fit();
    void exportFrames(const QString &path);

    const std::optional<TimingResult> &result() const { return m_result; }
    const std::optional<LightCurve> &curve() const { return m_curve; }
    TimingChart *chart() const { return m_chart; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls();
    // A tooltip on every control and state word.
    void explainControls();
    void showWarningColours();
    void readCurve();
    void recordingRead(const RecordingCurve &recording);
    void showSequence();
    FlashSequence chosenSequence() const;
    QDate curveDate() const;
    TimingOptions chosenOptions() const;
    void finished(const TimingOutcome &outcome);
    void setRunning(bool running);
    void fillZoomChoices();

    DeviceLink *m_link;
    TimingJob *m_job;
    QString m_curvePath;
    std::optional<LightCurve> m_curve;
    QString m_eventPath;
    QString m_pulsePath;
    std::optional<TimingResult> m_result;
    // The curve the result belongs to, for the export.
    std::optional<LightCurve> m_fittedCurve;

    QLineEdit *m_curveEdit;
    QPushButton *m_openCurve;
    QComboBox *m_signalColumn;
    QComboBox *m_frameColumn;
    QComboBox *m_timeColumn;
    QComboBox *m_source;
    QPushButton *m_openEvent;
    QPushButton *m_openPulse;
    QLabel *m_sequence;
    QDoubleSpinBox *m_exposure;
    QDoubleSpinBox *m_frameRate;
    QCheckBox *m_nearSet;
    QDateTimeEdit *m_near;
    QPushButton *m_fit;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    TimingChart *m_chart;
    QComboBox *m_zoom;
    QPushButton *m_export;
    // Yellow, and shown only while a result's model does not fit its frames.
    QLabel *m_fitWarning;
    QPlainTextEdit *m_resultText;
    RecordingPanel *m_recordingPanel;
};
