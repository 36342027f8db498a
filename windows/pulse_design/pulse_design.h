#pragma once

#include "core/pulse/waveforms.h"

#include <QByteArray>
#include <QWidget>
#include <optional>

class BarSeries;
class DeviceLink;
class FieldRule;
class FlashLamp;
class PulseChart;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TForm_NewPulse;
class UploadNotice;
struct PulseReading;

// The pulse design window: lists the device's pulses, shows the selected one, lets the
// operator change its waveform, colour and duration, and uploads or test-fires it.
class TForm_PulseDesign : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_PulseDesign(DeviceLink *link, QWidget *parent = nullptr);
    ~TForm_PulseDesign() override;

    // The dialog that asks for pulse names, created after this window.
    void setNameDialog(TForm_NewPulse *dialog) { m_nameDialog = dialog; }
    // Selects a pulse of the device's list and loads it, as the operator's choice does; an
    // entry the list does not have leaves it without selection.
    void loadListedPulse(int entry);
    void clearUploadNotice();

    QGroupBox *GroupBox_PulseDefinition;
    QLabel *Label_PulseName;
    QComboBox *ComboBox_FichiersImp;
    QToolButton *SpeedButton_Test;
    QLabel *Label_Color;
    FlashLamp *uELED_FlashColor;
    QLabel *Label_RedLevel;
    QLabel *Label_GreenLevel;
    QLabel *Label_BlueLevel;
    QLabel *Label2;
    QLineEdit *Edit_ImpulseDuration;
    QLabel *Label4;
    QLabel *Label_ImpulseMaxLevel;
    QGroupBox *GroupBox2;
    QToolButton *SpeedButton_Square;
    QToolButton *SpeedButton_Sinus;
    QToolButton *SpeedButton_Triangle;
    QToolButton *SpeedButton_RampUp;
    QToolButton *SpeedButton_RampDown;
    QToolButton *SpeedButton_New;
    QToolButton *SpeedButton_Send;
    QToolButton *SpeedButton_Rename;
    QToolButton *SpeedButton_Delete;
    QLabel *Label_Comment;
    PulseChart *Chart_Impulse;
    QColorDialog *ColorDialog;

    // The window's state, then the pulse model.
    bool NewPulsePending = false;
    int SelectedPulse = 0;
    int PulseRed = 0;
    int PulseGreen = 0;
    int PulseBlue = 0;
    int PulseDuration = 0;
    int PulseMaxLevel = 0;
    QByteArray PulseTypeName;
    SampleArray WaveRed {};
    SampleArray WaveGreen {};
    SampleArray WaveBlue {};

    void FormCreate();
    void ComboBox_FichiersImpChange(QObject *sender);
    void SpeedButton_SendClick();
    void SpeedButton_TestClick();
    void uELED_FlashColorMouseUp();
    // A character typed in the duration field; a null key is discarded.
    void Edit_ImpulseDurationKeyPress(QChar &key);
    void SpeedButton_SquareClick();
    void SpeedButton_SinusClick();
    void SpeedButton_TriangleClick();
    void SpeedButton_RampUpClick();
    void SpeedButton_RampDownClick();
    void DrawWave();

    // Pulse management, in pulse_management.cpp.
    void SpeedButton_NewClick();
    void SpeedButton_RenameClick();
    void SpeedButton_DeleteClick();
    // SelectedPulse names an entry of the list whose store line holds a pulse text.
    bool CurrentPulseLineValid() const;

    // Pulse files, in pulse_design_files.cpp.
    // The design as a pulse text under this name, composed as Update composes it; throws
    // LuxoraError when there is no curve to take the samples from.
    QByteArray designPulseText(const QByteArray &name);
    // A checked pulse text into the design, as a chosen pulse is shown; the list's choice, the
    // store and the device are left as they are.
    void loadDesign(const QByteArray &text);

signals:
    // The pulse that the device's sequence fires was deleted with the operator's consent.
    void sequencePulseDeleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void runGenerator(int kind);
    void runCurrentGenerator();
    BarSeries *newSeries();
    int durationFromField();
    void setPulseColor(int red, int green, int blue);
    void loadPulse(const QByteArray &text);
    void applyReading(const PulseReading &reading);
    void showEmptyDesign();
    // The pulse text that Update sends under this name, its curve completed for the duration
    // typed; nothing when the design has no curve to send, which the operator is told.
    std::optional<QByteArray> composeUpload(const QString &name, const QString &caption);
    // The chart holds a curve for the duration typed, the current kind's generator run when it
    // is too short; false when there is no kind to run.
    bool completeCurve();
    QString noCurveMessage() const;
    QByteArray composeFromCurve(const QByteArray &name) const;
    void sendUpload(const QByteArray &text);
    QString askPulseName(const QString &caption);
    // Whether the device's sequence fires this pulse.
    bool firedBySequence(const QString &name) const;

    DeviceLink *m_link;
    TForm_NewPulse *m_nameDialog = nullptr;
    UploadNotice *m_notice;
    FieldRule *m_durationRule;
};

extern TForm_PulseDesign *Form_PulseDesign;
// The current waveform: 0 none yet, then kSquare .. kRampDown.
extern int WaveformKind;
// The one series now in Chart_Impulse; none until the first chart build.
extern BarSeries *PulseSeries;
