/*
 * Shows a PulseEditor's draft and turns every operator action into a change of it, a listing
 * choice, an upload or a test. Edits go through edit() and changeShown(): each runs the change,
 * catches PulseEditRefused to warn, and redraws through showDraft(). showDraft() copies the draft
 * and the editor's undo and redo state into the controls, then refreshes the "Not sent" label. A
 * choice in the list reads the pulse text from the link's store into the editor. Uploads are
 * composed from the draft after the typed duration is applied, sent through the DeviceLink, and
 * handed to UploadNotice and PulseAnswers by the outcome's id.
 */
#include "windows/pulse_design/pulse_design.h"

#include "core/base/errors.h"
#include "core/base/text_helpers.h"
#include "core/files/curve_csv.h"
#include "core/store/listed_pulse.h"
#include "link/device_link.h"
#include "ui/connected_check.h"
#include "ui/error_report.h"
#include "ui/field_rule.h"
#include "ui/flash_lamp.h"
#include "ui/message_boxes.h"
#include "ui/pulse_chart.h"
#include "ui/upload_notice.h"
#include "ui/window_style.h"
#include "windows/pulse_design/duration_keys.h"
#include "windows/pulse_design/pulse_answers.h"
#include "windows/pulse_design/pulse_management.h"
#include "windows/pulse_design/pulse_preview.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The window everyone reaches by name; it starts null.
TForm_PulseDesign *Form_PulseDesign = nullptr;

namespace {
QString levelCaption(const QString &prefix, int component)
{
    return prefix + ThreeDigits(component);
}

// Any kind other than the four named gets "Ramp Down", so kRampDown and an unknown value share
// that name.
QString waveformName(int kind)
{
    switch (kind) {
    case kSquare:
        return TForm_PulseDesign::tr("Square");
    case kSinus:
        return TForm_PulseDesign::tr("Sinus");
    case kTriangle:
        return TForm_PulseDesign::tr("Triangle");
    case kRampUp:
        return TForm_PulseDesign::tr("Ramp Up");
    default:
        return TForm_PulseDesign::tr("Ramp Down");
    }
}

// The caption of an undo or redo action: what it would take back or do again.
QString actionCaption(const QString &verb, const QString &what)
{
    // With no text from the editor the bare verb shows, as "Undo"; otherwise, for example, "Undo
    // Colour".
    return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
}
} // namespace

// Members are built in declaration order, which this list follows: m_controls needs m_management's
// duplicateAction, and m_preview needs m_controls and m_editor, so they must come in this order.
TForm_PulseDesign::TForm_PulseDesign(DeviceLink *link, QWidget *parent)
    : QWidget(parent, Qt::Window | kCloseBoxOnly)
    , m_link(link)
    , m_management(new PulseManagement(this, link))
    , m_controls(this, link, m_management->duplicateAction)
    , m_preview(new PulsePreview(this, m_controls, m_editor))
    , m_notice(new UploadNotice(m_controls.Label_Comment, link))
    , m_answers(new PulseAnswers(this, link, m_editor))
{
    setObjectName(QStringLiteral("Form_PulseDesign"));
    setWindowTitle(tr("LUXORA v1.1 - Pulse Design"));
    // Each key typed in the duration field reaches Edit_ImpulseDurationKeyPress, which may null it
    // to discard it.
    new DurationKeys(m_controls.Edit_ImpulseDuration,
                     {m_controls.m_undoAction, m_controls.m_redoAction},
                     [this](QChar &key) { Edit_ImpulseDurationKeyPress(key); });
    // Handlers are connected before FormCreate draws the first, empty draft.
    connectHandlers();
    FormCreate();
}

TForm_PulseDesign::~TForm_PulseDesign() = default;

void TForm_PulseDesign::setNameDialog(TForm_NewPulse *dialog)
{
    m_management->setNameDialog(dialog);
}

void TForm_PulseDesign::FormCreate()
{
    // A fresh editor replaces the old one, so its draft and undo history are both dropped.
    m_editor = PulseEditor();
    showDraft();
}

QWidget *TForm_PulseDesign::chart() const
{
    return m_controls.Chart_Impulse;
}

// --- The draft and its views ---

bool TForm_PulseDesign::edit(const QString &caption, const QString &what,
                             const PulseEditor::Change &change)
{
    // The typed duration goes with every change, so it is applied with it; returning true means
    // changeShown redraws whenever no refusal is thrown.
    return changeShown(caption, [&] {
        m_editor.edit(what, typedDuration(), change);
        return true;
    });
}

bool TForm_PulseDesign::changeShown(const QString &caption, const std::function<bool()> &change)
{
    try {
        // A change that returns false altered nothing, so nothing is redrawn; any exception other
        // than PulseEditRefused passes on without a redraw.
        if (!change())
            return false;
    } catch (const PulseEditRefused &refused) {
        // The fields show the draft again, not what it refused.
        showDraft();
        ShowWarning(this, caption, refused.message());
        return false;
    }
    showDraft();
    return true;
}

void TForm_PulseDesign::showDraft()
{
    const PulseDraft &shown = draft();
    // Shown whole, even past the typing limit, as loaded.
    m_controls.m_durationRule->setLoadedText(QString::fromUtf8(shown.durationText()));
    m_controls.Label_ImpulseMaxLevel->setText(QString::fromUtf8(shown.maxLevelText()));
    const ColorValue colour = shown.colour();
    // While a preview plays it drives the lamp, so only the captions follow the draft then.
    if (!m_preview->isPlaying())
        m_controls.uELED_FlashColor->setColorValue(colour);
    m_controls.Label_RedLevel->setText(levelCaption(tr("R: "), Red(colour)));
    m_controls.Label_GreenLevel->setText(levelCaption(tr("G: "), Green(colour)));
    m_controls.Label_BlueLevel->setText(levelCaption(tr("B: "), Blue(colour)));

    // Only a generated square recolours the series; other curves keep the colour it last had.
    if (shown.curve() == PulseDraft::Curve::Generated && shown.kind() == kSquare)
        m_controls.m_series->setSeriesColor(colour);
    m_controls.m_series->setPoints(shown.points());
    // The chart's time axis ends at the pulse's duration.
    m_controls.Chart_Impulse->setUpperX(shown.duration());

    m_controls.m_undoAction->setEnabled(m_editor.canUndo());
    m_controls.m_undoAction->setText(actionCaption(tr("Undo"), m_editor.undoText()));
    m_controls.m_redoAction->setEnabled(m_editor.canRedo());
    m_controls.m_redoAction->setText(actionCaption(tr("Redo"), m_editor.redoText()));
    // A playing preview is given the new samples, so it follows each edit.
    if (m_preview->isPlaying())
        m_preview->setSamples(shown.samples());
    showNotSent();
}

void TForm_PulseDesign::showNotSent()
{
    m_controls.m_notSent->setVisible(hasUnsentWork());
}

bool TForm_PulseDesign::hasUnsentWork() const
{
    // The typed text is passed so that a duration typed but not yet applied also counts as unsent
    // work.
    return m_editor.hasUnsentWork(typedDuration());
}

QString TForm_PulseDesign::shownPulseCaption() const
{
    return m_editor.name().isEmpty() ? tr("not named yet") : m_editor.name();
}

QByteArray TForm_PulseDesign::typedDuration() const
{
    return m_controls.Edit_ImpulseDuration->text().toUtf8();
}

void TForm_PulseDesign::undo()
{
    m_editor.undo();
    showDraft();
}

void TForm_PulseDesign::redo()
{
    m_editor.redo();
    showDraft();
}

// --- Selection ---

QString TForm_PulseDesign::chosenName() const
{
    // With no current entry the name is empty, whatever text the combo box holds.
    return m_controls.ComboBox_FichiersImp->currentIndex() < 0
        ? QString()
        : m_controls.ComboBox_FichiersImp->currentText();
}

std::optional<ListedPulse> TForm_PulseDesign::chosenPulse() const
{
    const QString name = chosenName();
    if (name.isEmpty())
        return std::nullopt;
    // Nothing when the store holds no text for that name, as for a pulse no longer listed.
    const std::optional<QByteArray> text = ListedPulseText(m_link->store(), name);
    if (!text)
        return std::nullopt;
    return ListedPulse {name, *text};
}

bool TForm_PulseDesign::stillListed(const ListedPulse &pulse) const
{
    // An optional compared with bytes: true only when the store still has text for the name and it
    // is byte for byte the same.
    return ListedPulseText(m_link->store(), pulse.name) == pulse.text;
}

void TForm_PulseDesign::showEntry(int entry)
{
    // An entry at or past the list's end selects none (-1) rather than a missing row.
    m_controls.ComboBox_FichiersImp->setCurrentIndex(
        entry < m_controls.ComboBox_FichiersImp->count() ? entry : -1);
    // Called directly because only the activated signal is connected to it, and setCurrentIndex
    // does not emit activated.
    ComboBox_FichiersImpChange(m_controls.ComboBox_FichiersImp);
}

void TForm_PulseDesign::loadListedPulse(int entry)
{
    // When PulseAnswers takes over the unsent work shown, the listed pulse is not loaded.
    if (m_answers->keepUnsentAcrossListing(entry))
        return;
    try {
        showEntry(entry);
    } catch (const LuxoraError &error) {
        // The listing goes on: no modal box holds the link up, and the GPS status is asked for.
        ShowNotice(this, QStringLiteral("UnreadablePulseNotice"), tr("Device's pulse"),
                   tr("The pulse %1 listed by the device cannot be read: %2.\n\nNothing of it "
                      "is shown; the device keeps it until it is updated or deleted.")
                       .arg(m_controls.ComboBox_FichiersImp->currentText(), error.message()));
        m_link->requestGpsStatus();
    }
}

int TForm_PulseDesign::shownEntry() const
{
    return m_link->store().pulseEntry(m_editor.name());
}

bool TForm_PulseDesign::chooseShownPulse(Unlisted unlisted)
{
    const int entry = shownEntry();
    // A listed pulse is always selected; an unlisted one clears the selection only with
    // ClearChoice, and KeepChoice leaves it.
    if (entry >= 0 || unlisted == ClearChoice)
        m_controls.ComboBox_FichiersImp->setCurrentIndex(entry);
    showNotSent();
    return entry >= 0;
}

void TForm_PulseDesign::clearUploadNotice()
{
    m_notice->expire();
}

void TForm_PulseDesign::ComboBox_FichiersImpChange(QObject *)
{
    const std::optional<ListedPulse> chosen = chosenPulse();
    if (!chosen) {
        m_editor.showNone();
    } else {
        // A failed read still redraws, so the screen matches whatever the editor holds, then the
        // error goes on to the caller, as loadListedPulse catches it.
        try {
            m_editor.showListed(chosen->name, chosen->text);
        } catch (...) {
            showDraft();
            throw;
        }
    }
    showDraft();
    m_notice->clearUnlessWaiting();
    // Away from the device, or while an upload waits, a choice only shows the pulse.
    m_link->requestGpsStatus();
}

void TForm_PulseDesign::connectHandlers()
{
    connect(m_controls.ComboBox_FichiersImp, &QComboBox::activated, this,
            Guarded([this] { ComboBox_FichiersImpChange(m_controls.ComboBox_FichiersImp); }));
    connect(m_controls.uELED_FlashColor, &FlashLamp::mouseReleased, this,
            Guarded([this] { uELED_FlashColorMouseUp(); }));
    using Click = void (TForm_PulseDesign::*)();
    // Each button paired with its handler, connected in one loop.
    const std::pair<QToolButton *, Click> clicks[] = {
        {m_controls.SpeedButton_Test, &TForm_PulseDesign::SpeedButton_TestClick},
        {m_controls.SpeedButton_Square, &TForm_PulseDesign::SpeedButton_SquareClick},
        {m_controls.SpeedButton_Sinus, &TForm_PulseDesign::SpeedButton_SinusClick},
        {m_controls.SpeedButton_Triangle, &TForm_PulseDesign::SpeedButton_TriangleClick},
        {m_controls.SpeedButton_RampUp, &TForm_PulseDesign::SpeedButton_RampUpClick},
        {m_controls.SpeedButton_RampDown, &TForm_PulseDesign::SpeedButton_RampDownClick},
        {m_controls.SpeedButton_New, &TForm_PulseDesign::SpeedButton_NewClick},
        {m_controls.SpeedButton_Send, &TForm_PulseDesign::SpeedButton_SendClick},
        {m_controls.SpeedButton_Rename, &TForm_PulseDesign::SpeedButton_RenameClick},
        {m_controls.SpeedButton_Delete, &TForm_PulseDesign::SpeedButton_DeleteClick},
    };
    for (const auto &[button, click] : clicks)
        connect(button, &QToolButton::clicked, this,
                Guarded([this, click = click] { (this->*click)(); }));

    connect(m_controls.m_undoAction, &QAction::triggered, this, Guarded([this] { undo(); }));
    connect(m_controls.m_redoAction, &QAction::triggered, this, Guarded([this] { redo(); }));
    connect(m_controls.Chart_Impulse, &PulseChart::strokeStarted, this,
            Guarded([this] { startStroke(); }));
    connect(m_controls.Chart_Impulse, &PulseChart::levelsDrawn, this,
            [this](int fromSample, int fromLevel, int toSample, int toLevel) {
                // The inner lambda is built and called at once, so capturing the signal's
                // arguments by reference is enough.
                Guarded([&] { drawStroke(fromSample, fromLevel, toSample, toLevel); })();
            });
    connect(m_controls.Chart_Impulse, &PulseChart::strokeEnded, this,
            Guarded([this] { endStroke(); }));
    // Every key typed in the duration field may make, or unmake, work Update would send.
    connect(m_controls.Edit_ImpulseDuration, &QLineEdit::textChanged, this,
            &TForm_PulseDesign::showNotSent);
    connect(m_management, &PulseManagement::sequencePulseDeleted, this,
            &TForm_PulseDesign::sequencePulseDeleted);
}

void TForm_PulseDesign::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first; the controls are then fitted to the new size.
    QWidget::resizeEvent(event);
    m_controls.fit(size());
}

// --- Update and Test ---

void TForm_PulseDesign::SpeedButton_SendClick()
{
    const QString caption = tr("Update Pulse");
    if (!CheckIdle(this, *m_link, caption))
        return;
    // A negative entry means the pulse shown is not in the device's list, as a new or unnamed
    // draft, so there is nothing to update.
    const int entry = shownEntry();
    if (entry < 0) {
        ShowWarning(this, caption,
                    tr("No pulse is selected: choose the pulse to update, or make "
                       "a new one with New Pulse."));
        return;
    }
    if (const std::optional<QByteArray> text = composeUpload(m_editor.name(), caption))
        sendUpload(*text, entry);
}

std::optional<QByteArray> TForm_PulseDesign::composeUpload(const QString &name,
                                                           const QString &caption)
{
    // The typed duration is applied as an empty edit only when it differs from the draft's, so an
    // unchanged field adds no undo step; a refused duration stops the upload.
    if (typedDuration() != draft().durationText()
        && !edit(caption, tr("Duration"), [](PulseDraft &) {}))
        return std::nullopt;
    try {
        // Composing the text may itself be refused, which is told here rather than thrown.
        return draft().text(name.toUtf8());
    } catch (const PulseEditRefused &refused) {
        ShowWarning(this, caption, refused.message());
        return std::nullopt;
    }
}

QByteArray TForm_PulseDesign::designPulseText(const QByteArray &name)
{
    // Unlike composeUpload the duration edit is made even when unchanged, and a refusal is thrown
    // to the caller before anything is redrawn.
    m_editor.edit(tr("Duration"), typedDuration(), [](PulseDraft &) {});
    showDraft();
    return draft().text(name);
}

bool TForm_PulseDesign::sendUpload(const QByteArray &text, std::optional<int> entry,
                                   Showing showing)
{
    // "Sending" only for an upload that is written.
    const LinkOutcome sent = entry
        ? m_link->uploadPulse(*entry, text)
        : m_link->upload({UploadRequest::Kind::NewPulse, std::nullopt, text});
    // A failed outcome carries the refusal the operator is shown; nothing is then noted as
    // sending.
    if (!sent) {
        ShowWarning(this, tr("Update Pulse"), sent.refusal);
        return false;
    }
    if (showing == ShowSent) {
        // The sent text becomes the draft shown, unlisted, before the device's answer.
        m_editor.showUnlisted(text);
        showDraft();
    }
    m_notice->showSending(sent.id);
    // PulseAnswers is given the text with the id, to match the device's answer for that upload.
    m_answers->expect(sent.id, text);
    showNotSent();
    return true;
}

void TForm_PulseDesign::SpeedButton_TestClick()
{
    const QString caption = tr("Test Flash");
    if (!CheckIdle(this, *m_link, caption))
        return;
    // Test fires the pulse as listed by the device, not the draft shown, so unsent changes are not
    // tested.
    const std::optional<ListedPulse> pulse = chosenPulse();
    if (!pulse) {
        ShowWarning(this, caption, tr("No pulse is selected: choose the pulse to test first."));
        return;
    }
    // Told only once written: whether the device fired it, it does not say.
    if (const LinkOutcome sent = m_link->testPulse(pulse->name.toUtf8()); !sent)
        ShowWarning(this, caption, sent.refusal);
    else
        ShowNotice(this, QStringLiteral("TestFlashNotice"), caption,
                   tr("The test of %1 was sent to the device.").arg(pulse->name));
}

void TForm_PulseDesign::SpeedButton_NewClick()
{
    m_management->newPulse();
}

void TForm_PulseDesign::SpeedButton_RenameClick()
{
    m_management->renamePulse();
}

void TForm_PulseDesign::SpeedButton_DeleteClick()
{
    m_management->deletePulse();
}

// --- Colour and duration ---

void TForm_PulseDesign::uELED_FlashColorMouseUp()
{
    // The pulse's own colour, whatever a preview shows on the lamp meanwhile.
    const ColorValue colour = draft().pulseColour();
    // The dialog starts from the pulse's colour, not from its last choice.
    const QColor start(Red(colour), Green(colour), Blue(colour));
    m_controls.ColorDialog->setCurrentColor(start);
    const bool accepted = m_controls.ColorDialog->exec() == QDialog::Accepted;
    // Focus comes back to this window once the modal dialog closes.
    activateWindow();
    // Cancel is no edit: the pulse stays as it is, and so does the dialog's colour.
    if (!accepted) {
        m_controls.ColorDialog->setCurrentColor(start);
        return;
    }
    const QColor chosen = m_controls.ColorDialog->currentColor().toRgb();
    // The curve is drawn in the new colour for the duration typed, as a waveform button draws it.
    edit(tr("Color"), tr("Colour"), [&chosen](PulseDraft &next) {
        next.setColour(RGBToColor(chosen.red(), chosen.green(), chosen.blue()));
    });
}

void TForm_PulseDesign::Edit_ImpulseDurationKeyPress(QChar &key)
{
    // Enter applies a changed duration at once; it is not a digit or backspace, so the filter
    // below then nulls it and it is never typed into the field.
    if (key == QChar(DurationKeys::kEnter) && typedDuration() != draft().durationText())
        edit(tr("Duration"), tr("Duration"), [](PulseDraft &) {});
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    // Only digits and backspace pass; any other key is nulled. For example '5' passes, 'a' becomes
    // a null key and is discarded.
    if (!digit && key != QChar(DurationKeys::kBackspace))
        key = QChar();
}

// --- Generators and drawing ---

// The duration typed with a waveform button is the one it draws for, as Enter would take it.
void TForm_PulseDesign::drawWaveform(int kind)
{
    edit(tr("Waveforms"), waveformName(kind), [kind](PulseDraft &next) { next.setWaveform(kind); });
}

void TForm_PulseDesign::SpeedButton_SquareClick()
{
    drawWaveform(kSquare);
}

void TForm_PulseDesign::SpeedButton_SinusClick()
{
    drawWaveform(kSinus);
}

void TForm_PulseDesign::SpeedButton_TriangleClick()
{
    drawWaveform(kTriangle);
}

void TForm_PulseDesign::SpeedButton_RampUpClick()
{
    drawWaveform(kRampUp);
}

void TForm_PulseDesign::SpeedButton_RampDownClick()
{
    drawWaveform(kRampDown);
}

// A stroke draws for the duration typed, as a waveform button does, and is undone whole.
void TForm_PulseDesign::startStroke()
{
    changeShown(tr("Draw"), [this] {
        // Begun with the duration typed; the drawn points come by strokeTo and endStroke closes
        // the stroke as one undo step.
        m_editor.beginStroke(tr("Drawn curve"), typedDuration());
        return true;
    });
}

void TForm_PulseDesign::drawStroke(int fromSample, int fromLevel, int toSample, int toLevel)
{
    changeShown(tr("Draw"),
                [&] { return m_editor.strokeTo(fromSample, fromLevel, toSample, toLevel); });
}

void TForm_PulseDesign::endStroke()
{
    // Not through changeShown: a refusal here is not caught and warned of.
    m_editor.endStroke();
    showDraft();
}

// --- Files ---

void TForm_PulseDesign::loadDesign(const QByteArray &text)
{
    // Parsing comes before the edit, so a text that cannot be read leaves the draft and its
    // history as they were.
    const PulseDraft loaded = PulseDraft::fromText(text);
    // The draft's own duration text is passed, so the duration typed in the field is not applied
    // over the loaded pulse; the draft is replaced whole.
    m_editor.edit(tr("Load Pulse"), draft().durationText(),
                  [&loaded](PulseDraft &next) { next = loaded; });
    showDraft();
}

bool TForm_PulseDesign::importCurve(const ImportedCurve &curve)
{
    return edit(tr("Import Curve"), tr("Imported curve"), [&curve](PulseDraft &next) {
        // A levels-only curve sets levels; any other sets per-sample colours.
        if (curve.levelsOnly)
            next.setDrawnLevels(curve.levels);
        else
            next.setDrawnSamples(curve.colours);
    });
}
