#pragma once

#include "core/pulse/pulse_draft.h"
#include "link/link_state_machine.h"

#include <QByteArray>
#include <QWidget>
#include <functional>
#include <optional>

class BarSeries;
class DeviceLink;
class PreviewPlayer;
class QAction;
class QCheckBox;
class QUndoStack;
struct ImportedCurve;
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

// The pulse design window: lists the device's pulses, shows the selected one, lets the
// operator change its waveform, colour and duration, and uploads or test-fires it. The pulse
// itself is the draft: the chart, the lamp, the captions and the duration field show it, and
// Update, New, Rename and Save send or write what it composes.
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
    // The pulse shown has edits the listed device does not hold: Update would send other than
    // its text.
    bool hasUnsentWork() const;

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

    // The window's state; the pulse is the draft.
    bool NewPulsePending = false;
    // The name New or Duplicate gives the pulse being composed.
    QString m_newPulseName;
    int SelectedPulse = 0;
    const PulseDraft &draft() const { return m_draft; }

    // Every edit of the draft since the pulse was chosen or its upload answered, whole drafts
    // before and after each; undone with Ctrl+Z, redone with Ctrl+Shift+Z or Ctrl+Y.
    QUndoStack *undoStack() const { return m_undoStack; }
    QAction *undoAction;
    QAction *redoAction;
    // The pulse as the device holds it, under a name asked for (Ctrl+D).
    QAction *duplicateAction;
    // Plays the pulse on the lamp, as the speed and loop controls say (F5).
    QAction *previewAction;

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

    // Pulse management, in pulse_management.cpp.
    void SpeedButton_NewClick();
    void SpeedButton_RenameClick();
    void SpeedButton_DeleteClick();
    void duplicatePulse();
    // SelectedPulse names an entry of the list whose store line holds a pulse text.
    bool CurrentPulseLineValid() const;

    // Pulse files, in pulse_design_files.cpp.
    // The design as a pulse text under this name, composed as Update composes it, the
    // duration typed applied first; throws PulseEditRefused when it cannot be sent.
    QByteArray designPulseText(const QByteArray &name);
    // A checked pulse text into the design, as a chosen pulse is shown; the list's choice, the
    // store and the device are left as they are.
    void loadDesign(const QByteArray &text);
    // A curve read from a file becomes the design's, as if drawn; false when refused (told).
    bool importCurve(const ImportedCurve &curve);

signals:
    // The pulse that the device's sequence fires was deleted with the operator's consent.
    void sequencePulseDeleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void createEditControls();
    void connectHandlers();
    // The draft changed as a whole and the change kept for undo under the name what, or, when
    // the change is refused, the operator told why and the draft shown as it was; false then.
    // The edits of one drawn stroke merge into one.
    bool edit(const QString &caption, const QString &what,
              const std::function<void(PulseDraft &)> &change, int stroke = 0);
    // The next draft, kept for undo; nothing when it is the draft as it is.
    void commit(const PulseDraft &next, const QString &what, int stroke = 0);
    // A new pulse is shown: chosen, duplicated or reloaded; nothing before it can be undone.
    void startOver(const PulseDraft &draft);
    void setDraft(const PulseDraft &draft);
    void showDraft();
    // A duration typed without Enter is applied as Enter applies it.
    bool applyTypedDuration(const QString &caption);
    QByteArray typedDuration() const;
    void drawWaveform(int kind);
    // The pulse text that Update sends under this name; nothing when the draft cannot be sent,
    // which the operator is told.
    std::optional<QByteArray> composeUpload(const QString &name, const QString &caption);
    void sendUpload(const QByteArray &text);
    QString askPulseName(const QString &caption);
    // A name for a new pulse, asked for and checked as New checks it; empty when there is none
    // (the operator was told why).
    QString newPulseName(const QString &caption, const QString &dialogCaption,
                         const QString &proposed = QString());
    // Reserves a store line and a list entry for the new pulse, then runs upload; an upload that
    // is not written leaves neither behind. Whether it was written.
    bool uploadAsNewPulse(const QString &name, const std::function<void()> &upload);
    void startStroke();
    void drawStroke(int fromSample, int fromLevel, int toSample, int toLevel);
    void togglePreview();
    // Whether the device's sequence fires this pulse.
    bool firedBySequence(const QString &name) const;

    DeviceLink *m_link;
    TForm_NewPulse *m_nameDialog = nullptr;
    UploadNotice *m_notice;
    FieldRule *m_durationRule;
    PulseDraft m_draft;
    QUndoStack *m_undoStack;
    // The stroke being drawn, counted; refused strokes draw nothing more.
    int m_stroke = 0;
    bool m_strokeRefused = false;
    // This window's upload whose answer is awaited; 0 for none.
    UploadId m_upload = 0;
    // "Not sent" while the pulse shown differs from the device's.
    QLabel *m_notSent;
    void showNotSent();
    // A listing that would replace edits the device did not hold (after the device was plugged
    // in again) keeps them, and asks whether to keep them or take the device's pulse; false
    // when there is nothing to keep.
    bool keepUnsentAcrossListing();
    // The pulse the draft belongs to, and the device's text of it when it was chosen or last
    // uploaded; empty for none.
    QString m_shownName;
    QByteArray m_shownDeviceText;
    QToolButton *m_undoButton;
    QToolButton *m_redoButton;
    QToolButton *m_previewButton;
    QComboBox *m_previewSpeed;
    QCheckBox *m_previewLoop;
    PreviewPlayer *m_preview;
};

extern TForm_PulseDesign *Form_PulseDesign;
// The one series now in Chart_Impulse, showing the draft's curve.
extern BarSeries *PulseSeries;
