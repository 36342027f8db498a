#pragma once

#include "core/pulse/pulse_editor.h"
#include "link/link_state_machine.h"

#include <QByteArray>
#include <QWidget>
#include <optional>

class BarSeries;
class DeviceLink;
class FieldRule;
class FlashLamp;
class PreviewPlayer;
class PulseChart;
class PulseManagement;
class QAction;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TForm_NewPulse;
class UploadNotice;
struct ImportedCurve;

// A pulse of the device's listing as it was when an action was asked for: the action goes on
// only if the listing still holds it so.
struct ListedPulse
{
    QString name;
    QByteArray text;
};

// The pulse design window: a view of its PulseEditor. It lists the device's pulses, shows the
// pulse chosen as the editor's draft (chart, lamp, captions, duration field), turns the
// operator's clicks and keys into edits, and uploads or test-fires. New, Rename, Delete and
// Duplicate are its PulseManagement's.
class TForm_PulseDesign : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_PulseDesign(DeviceLink *link, QWidget *parent = nullptr);
    ~TForm_PulseDesign() override;

    // The dialog that asks for pulse names, created after this window.
    void setNameDialog(TForm_NewPulse *dialog);
    // At the end of a listing: selects a pulse of the device's list and loads it, as the
    // operator's choice does, unless work the device does not hold is shown; the operator is
    // then asked what becomes of it.
    void loadListedPulse(int entry);
    void clearUploadNotice();
    // Update would send other than the device holds of the pulse shown.
    [[nodiscard]] bool hasUnsentWork() const;
    // The pulse shown, as the operator knows it: its name, or that it has none yet.
    [[nodiscard]] QString shownPulseCaption() const;

    const PulseEditor &editor() const { return m_editor; }
    const PulseDraft &draft() const { return m_editor.draft(); }
    // The name of the pulse chosen in the list; empty for none.
    [[nodiscard]] QString chosenName() const;
    // The pulse chosen in the list, as the device listed it; none when nothing readable is
    // chosen.
    [[nodiscard]] std::optional<ListedPulse> chosenPulse() const;
    // Whether the listing still holds that pulse as it was.
    [[nodiscard]] bool stillListed(const ListedPulse &pulse) const;
    // The chart, as a picture is made of it.
    QWidget *chart() const;

    // The window's event handlers, by control and event.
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
    void SpeedButton_NewClick();
    void SpeedButton_RenameClick();
    void SpeedButton_DeleteClick();

    // For the management and file actions.
    // The design as a pulse text under this name, as Update composes it, the typed duration
    // applied first; nothing when it cannot be sent, which the operator is told under caption.
    std::optional<QByteArray> composeUpload(const QString &name, const QString &caption);
    // The same, throwing PulseEditRefused instead of telling.
    QByteArray designPulseText(const QByteArray &name);
    // Uploads a pulse text: for the pulse of that entry, or as a new pulse; ShowSent shows it
    // once written, with nothing to undo (a copy). Whether it was written (the operator is told
    // why not).
    enum Showing { KeepShown, ShowSent };
    bool sendUpload(const QByteArray &text, std::optional<int> entry, Showing showing = KeepShown);
    // A checked pulse text into the design, as an edit; the list, the store and the device are
    // left as they are.
    void loadDesign(const QByteArray &text);
    // A curve read from a file becomes the design's, as if drawn; false when refused (told).
    bool importCurve(const ImportedCurve &curve);
    // Selects that entry of the list, or none, and shows it.
    void showEntry(int entry);

signals:
    // The pulse that the device's sequence fires was deleted with the operator's consent.
    void sequencePulseDeleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The controls, in pulse_design_controls.cpp.
    void createControls();
    void createEditControls();
    void connectHandlers();
    void setTabOrder();

    // An edit of the draft, the typed duration applied first; when refused, the operator told
    // why under caption and the draft shown as it was; false then.
    bool edit(const QString &caption, const QString &what, const PulseEditor::Change &change);
    // Everything on screen from the editor.
    void showDraft();
    void showNotSent();
    QByteArray typedDuration() const;
    void drawWaveform(int kind);
    void startStroke();
    void drawStroke(int fromSample, int fromLevel, int toSample, int toLevel);
    void endStroke();
    void togglePreview();
    void undo();
    void redo();
    // The device answered an upload, or the listing after an unconfirmed one told.
    void uploadHeld(UploadId id);
    // The pulse shown after a listing: confirmed, kept with a question, or replaced.
    bool keepUnsentAcrossListing(int entry);
    void askKeepAsNew(int entry);

    DeviceLink *m_link;
    PulseEditor m_editor;
    PulseManagement *m_management;
    UploadNotice *m_notice = nullptr;
    FieldRule *m_durationRule = nullptr;
    BarSeries *m_series = nullptr;
    PreviewPlayer *m_preview = nullptr;
    // This window's last upload: its id, the editor's session it was sent from, and what the
    // device is to hold once it answers.
    struct SentUpload
    {
        UploadId id = 0;
        int session = 0;
        ListedPulse sent;
    };
    std::optional<SentUpload> m_upload;

    QGroupBox *GroupBox_PulseDefinition = nullptr;
    QLabel *Label_PulseName = nullptr;
    QComboBox *ComboBox_FichiersImp = nullptr;
    QToolButton *SpeedButton_Test = nullptr;
    QLabel *Label_Color = nullptr;
    FlashLamp *uELED_FlashColor = nullptr;
    QLabel *Label_RedLevel = nullptr;
    QLabel *Label_GreenLevel = nullptr;
    QLabel *Label_BlueLevel = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit_ImpulseDuration = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label_ImpulseMaxLevel = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QToolButton *SpeedButton_Square = nullptr;
    QToolButton *SpeedButton_Sinus = nullptr;
    QToolButton *SpeedButton_Triangle = nullptr;
    QToolButton *SpeedButton_RampUp = nullptr;
    QToolButton *SpeedButton_RampDown = nullptr;
    QToolButton *SpeedButton_New = nullptr;
    QToolButton *SpeedButton_Send = nullptr;
    QToolButton *SpeedButton_Rename = nullptr;
    QToolButton *SpeedButton_Delete = nullptr;
    QLabel *Label_Comment = nullptr;
    PulseChart *Chart_Impulse = nullptr;
    QColorDialog *ColorDialog = nullptr;
    QLabel *m_notSent = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_previewAction = nullptr;
    QComboBox *m_previewSpeed = nullptr;
    QCheckBox *m_previewLoop = nullptr;
};

extern TForm_PulseDesign *Form_PulseDesign;
