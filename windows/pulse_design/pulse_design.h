#pragma once

#include "core/pulse/pulse_editor.h"
#include "windows/pulse_design/pulse_design_controls.h"

#include <QByteArray>
#include <QWidget>
#include <functional>
#include <optional>

class DeviceLink;
class PulseAnswers;
class PulseManagement;
class PulsePreview;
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
// operator's clicks and keys into edits, and uploads or test-fires. Its controls are built by
// PulseDesignControls; New, Rename, Delete and Duplicate are its PulseManagement's; what the
// device's answers and listings make of the pulse shown, its PulseAnswers'.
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

    // For the answers.
    // Chooses in the list the pulse shown, once the device holds it; when it is not listed,
    // the choice is cleared or left as it is. Whether it is listed.
    enum Unlisted { ClearChoice, KeepChoice };
    bool chooseShownPulse(Unlisted unlisted);

signals:
    // The pulse that the device's sequence fires was deleted with the operator's consent.
    void sequencePulseDeleted();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectHandlers();

    // An edit of the draft, the typed duration applied first; when refused, the operator told
    // why under caption and the draft shown as it was; false then.
    bool edit(const QString &caption, const QString &what, const PulseEditor::Change &change);
    // A change of the editor, shown unless it changed nothing; when refused, the operator told
    // why under caption and the draft shown as it was. Whether it changed the draft.
    bool changeShown(const QString &caption, const std::function<bool()> &change);
    // Everything on screen from the editor.
    void showDraft();
    void showNotSent();
    QByteArray typedDuration() const;
    // The list's entry of the pulse shown; -1 when it is not listed.
    int shownEntry() const;
    void drawWaveform(int kind);
    void startStroke();
    void drawStroke(int fromSample, int fromLevel, int toSample, int toLevel);
    void endStroke();
    void undo();
    void redo();

    DeviceLink *m_link;
    PulseEditor m_editor;
    PulseManagement *m_management;
    const PulseDesignControls m_controls;
    PulsePreview *m_preview;
    UploadNotice *m_notice;
    PulseAnswers *m_answers;
};

extern TForm_PulseDesign *Form_PulseDesign;
