#include "windows/pulse_design/pulse_design.h"

#include "core/base/errors.h"
#include "core/base/text_helpers.h"
#include "core/files/curve_csv.h"
#include "core/pulse/pulse_text.h"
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
#include "windows/pulse_design/preview_player.h"
#include "windows/pulse_design/pulse_management.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

TForm_PulseDesign *Form_PulseDesign = nullptr;

namespace {
constexpr QSize kDesignSize(845, 491);
constexpr char kEnter = 13;
constexpr char kBackspace = 8;

QString levelCaption(const QString &prefix, int component)
{
    return prefix + ThreeDigits(component);
}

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
    return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
}
} // namespace

TForm_PulseDesign::TForm_PulseDesign(DeviceLink *link, QWidget *parent)
    : QWidget(parent, Qt::Window | kCloseBoxOnly)
    , m_link(link)
    , m_management(new PulseManagement(this, link))
{
    setObjectName(QStringLiteral("Form_PulseDesign"));
    setWindowTitle(tr("LUXORA v1.1 - Pulse Design"));
    resize(kDesignSize);
    setMinimumWidth(500);
    // The design's fixed places are laid out for this face and size.
    setFont(Arial(12));
    createControls();
    createEditControls();
    m_notice = new UploadNotice(Label_Comment, m_link);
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
    m_editor = PulseEditor();
    showDraft();
}

QWidget *TForm_PulseDesign::chart() const
{
    return Chart_Impulse;
}

// --- The draft and its views ---

bool TForm_PulseDesign::edit(const QString &caption, const QString &what,
                             const PulseEditor::Change &change)
{
    try {
        m_editor.edit(what, typedDuration(), change);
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
    m_durationRule->setLoadedText(QString::fromUtf8(shown.durationText()));
    Label_ImpulseMaxLevel->setText(QString::fromUtf8(shown.maxLevelText()));
    const ColorValue colour = shown.colour();
    if (!m_preview->isPlaying())
        uELED_FlashColor->setColorValue(colour);
    Label_RedLevel->setText(levelCaption(tr("R: "), Red(colour)));
    Label_GreenLevel->setText(levelCaption(tr("G: "), Green(colour)));
    Label_BlueLevel->setText(levelCaption(tr("B: "), Blue(colour)));

    if (shown.curve() == PulseDraft::Curve::Generated && shown.kind() == kSquare)
        m_series->setSeriesColor(colour);
    m_series->setPoints(shown.points());
    Chart_Impulse->setUpperX(shown.duration());

    m_undoAction->setEnabled(m_editor.canUndo());
    m_undoAction->setText(actionCaption(tr("Undo"), m_editor.undoText()));
    m_redoAction->setEnabled(m_editor.canRedo());
    m_redoAction->setText(actionCaption(tr("Redo"), m_editor.redoText()));
    if (m_preview->isPlaying())
        m_preview->setSamples(shown.samples());
    showNotSent();
}

void TForm_PulseDesign::showNotSent()
{
    m_notSent->setVisible(hasUnsentWork());
}

bool TForm_PulseDesign::hasUnsentWork() const
{
    return m_editor.hasUnsentWork(typedDuration());
}

QString TForm_PulseDesign::shownPulseCaption() const
{
    return m_editor.name().isEmpty() ? tr("not named yet") : m_editor.name();
}

QByteArray TForm_PulseDesign::typedDuration() const
{
    return Edit_ImpulseDuration->text().toUtf8();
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
    return ComboBox_FichiersImp->currentIndex() < 0 ? QString()
                                                    : ComboBox_FichiersImp->currentText();
}

std::optional<ListedPulse> TForm_PulseDesign::chosenPulse() const
{
    const QString name = chosenName();
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> text = ListedPulseText(m_link->store(), name);
    if (!text)
        return std::nullopt;
    return ListedPulse {name, *text};
}

bool TForm_PulseDesign::stillListed(const ListedPulse &pulse) const
{
    return ListedPulseText(m_link->store(), pulse.name) == pulse.text;
}

void TForm_PulseDesign::showEntry(int entry)
{
    ComboBox_FichiersImp->setCurrentIndex(entry < ComboBox_FichiersImp->count() ? entry : -1);
    ComboBox_FichiersImpChange(ComboBox_FichiersImp);
}

void TForm_PulseDesign::loadListedPulse(int entry)
{
    if (keepUnsentAcrossListing(entry))
        return;
    try {
        showEntry(entry);
    } catch (const LuxoraError &error) {
        // The listing goes on: no modal box holds the link up, and the GPS status is asked for.
        ShowNotice(this, QStringLiteral("UnreadablePulseNotice"), tr("Device's pulse"),
                   tr("The pulse %1 listed by the device cannot be read: %2.\n\nNothing of it "
                      "is shown; the device keeps it until it is updated or deleted.")
                       .arg(ComboBox_FichiersImp->currentText(), error.message()));
        m_link->requestGpsStatus();
    }
}

bool TForm_PulseDesign::keepUnsentAcrossListing(int entry)
{
    // An upload not answered in time that the device holds all the same.
    if (m_upload && m_upload->session == m_editor.session() && stillListed(m_upload->sent))
        m_editor.adopt(m_upload->sent.name, m_upload->sent.text);
    else if (const std::optional<QByteArray> listed =
                 ListedPulseText(m_link->store(), m_editor.name()))
        m_editor.confirm(*listed);
    m_upload.reset();
    if (!hasUnsentWork())
        return false;
    m_link->requestGpsStatus();
    const int shown = m_editor.name().isEmpty() ? -1 : m_link->store().pulseEntry(m_editor.name());
    ComboBox_FichiersImp->setCurrentIndex(shown);
    showNotSent();
    if (shown < 0) {
        askKeepAsNew(entry);
        return true;
    }

    // Asked without holding up the link: the window waits for the answer, the device does not.
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("Device listed again"),
        tr("The device has listed its pulses again. The pulse %1 shown has changes the device "
           "does not hold.")
            .arg(m_editor.name()),
        QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("ListingKeepQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->addButton(tr("Keep my edits"), QMessageBox::AcceptRole);
    QAbstractButton *take = question->addButton(tr("Take the device's"), QMessageBox::RejectRole);
    const QString name = m_editor.name();
    connect(question, &QMessageBox::buttonClicked, this,
            [this, take, name](QAbstractButton *clicked) {
                if (clicked != take)
                    return;
                Guarded([this, name] {
                    const int chosen = m_link->store().pulseEntry(name);
                    if (chosen >= 0)
                        showEntry(chosen);
                })();
            });
    question->open();
    return true;
}

// Work no listed pulse holds: begun before any device was listed, or on a pulse the device no
// longer lists. The operator keeps it as a new pulse, or lets it go.
void TForm_PulseDesign::askKeepAsNew(int entry)
{
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("Device listed"),
        tr("The device has listed its pulses. The pulse shown is not one of them and was not "
           "sent: keep it as a new pulse of the device, under a name you give, or discard it ?"),
        QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("ListingKeepNewQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton *keep =
        question->addButton(tr("Keep as a new pulse..."), QMessageBox::AcceptRole);
    question->addButton(tr("Discard it"), QMessageBox::DestructiveRole);
    connect(question, &QMessageBox::buttonClicked, this,
            [this, keep, entry](QAbstractButton *clicked) {
                if (clicked == keep)
                    Guarded([this] { m_management->newPulse(); })();
                else
                    Guarded([this, entry] { showEntry(entry); })();
            });
    question->open();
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

// --- Update and Test ---

void TForm_PulseDesign::SpeedButton_SendClick()
{
    const QString caption = tr("Update Pulse");
    if (!CheckIdle(this, *m_link, caption))
        return;
    const int entry = m_editor.name().isEmpty() ? -1 : m_link->store().pulseEntry(m_editor.name());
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
    if (typedDuration() != draft().durationText()
        && !edit(caption, tr("Duration"), [](PulseDraft &) {}))
        return std::nullopt;
    try {
        return draft().text(name.toUtf8());
    } catch (const PulseEditRefused &refused) {
        ShowWarning(this, caption, refused.message());
        return std::nullopt;
    }
}

QByteArray TForm_PulseDesign::designPulseText(const QByteArray &name)
{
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
    if (!sent) {
        ShowWarning(this, tr("Update Pulse"), sent.refusal);
        return false;
    }
    if (showing == ShowSent) {
        m_editor.showUnlisted(text);
        showDraft();
    }
    m_notice->showSending(sent.id);
    m_upload = SentUpload {
        sent.id, m_editor.session(), {QString::fromUtf8(PulseNameFromText(text)), text}};
    showNotSent();
    return true;
}

// The device holds what was sent: the pulse it was sent from is now that pulse, whatever else
// is shown meanwhile keeps its edits and its history.
void TForm_PulseDesign::uploadHeld(UploadId id)
{
    if (!m_upload || m_upload->id != id)
        return;
    const SentUpload upload = *m_upload;
    m_upload.reset();
    if (m_editor.session() == upload.session)
        m_editor.adopt(upload.sent.name, upload.sent.text);
    else if (m_editor.name() == upload.sent.name)
        m_editor.confirm(upload.sent.text);
    else
        return;
    // A new or renamed pulse is listed now: it is the one shown.
    const int entry = m_link->store().pulseEntry(m_editor.name());
    if (entry >= 0)
        ComboBox_FichiersImp->setCurrentIndex(entry);
    showNotSent();
}

void TForm_PulseDesign::SpeedButton_TestClick()
{
    const QString caption = tr("Test Flash");
    if (!CheckIdle(this, *m_link, caption))
        return;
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
    const QColor start(Red(colour), Green(colour), Blue(colour));
    ColorDialog->setCurrentColor(start);
    const bool accepted = ColorDialog->exec() == QDialog::Accepted;
    activateWindow();
    // Cancel is no edit: the pulse stays as it is, and so does the dialog's colour.
    if (!accepted) {
        ColorDialog->setCurrentColor(start);
        return;
    }
    const QColor chosen = ColorDialog->currentColor().toRgb();
    // The curve is drawn in the new colour for the duration typed, as a waveform button draws it.
    edit(tr("Color"), tr("Colour"), [&chosen](PulseDraft &next) {
        next.setColour(RGBToColor(chosen.red(), chosen.green(), chosen.blue()));
    });
}

void TForm_PulseDesign::Edit_ImpulseDurationKeyPress(QChar &key)
{
    if (key == QChar(kEnter) && typedDuration() != draft().durationText())
        edit(tr("Duration"), tr("Duration"), [](PulseDraft &) {});
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!digit && key != QChar(kBackspace))
        key = QChar();
}

bool TForm_PulseDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_ImpulseDuration && event->type() == QEvent::ShortcutOverride) {
        // Undo and redo are the pulse's, not the field's own: the field shows the draft.
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(keyEvent->keyCombination());
        for (const QAction *action : {m_undoAction, m_redoAction}) {
            if (action->shortcuts().contains(pressed))
                return true;
        }
    }
    if (watched != Edit_ImpulseDuration || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    QChar key;
    switch (keyEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = QChar(kEnter);
        break;
    case Qt::Key_Backspace:
        key = QChar(kBackspace);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        // Keys without a character (arrows, Home) and shortcuts (copy, paste: the validator
        // checks what they bring) are not character keys.
        if (keyEvent->text().isEmpty() || keyEvent->modifiers().testFlag(Qt::ControlModifier))
            return false;
        key = keyEvent->text().at(0);
    }
    Guarded([this, &key] { Edit_ImpulseDurationKeyPress(key); })();
    return key.isNull();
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
    try {
        m_editor.beginStroke(tr("Drawn curve"), typedDuration());
    } catch (const PulseEditRefused &refused) {
        showDraft();
        ShowWarning(this, tr("Draw"), refused.message());
        return;
    }
    showDraft();
}

void TForm_PulseDesign::drawStroke(int fromSample, int fromLevel, int toSample, int toLevel)
{
    try {
        if (!m_editor.strokeTo(fromSample, fromLevel, toSample, toLevel))
            return;
    } catch (const PulseEditRefused &refused) {
        showDraft();
        ShowWarning(this, tr("Draw"), refused.message());
        return;
    }
    showDraft();
}

void TForm_PulseDesign::endStroke()
{
    m_editor.endStroke();
    showDraft();
}

// --- Preview ---

void TForm_PulseDesign::togglePreview()
{
    if (m_preview->isPlaying()) {
        m_preview->stop();
        return;
    }
    const std::vector<ColorValue> &samples = draft().samples();
    if (samples.empty()) {
        m_previewAction->setChecked(false);
        ShowWarning(this, tr("Preview"),
                    tr("There is no curve to play: choose a pulse, a waveform or draw one."));
        return;
    }
    m_previewAction->setChecked(true);
    m_preview->start(samples, m_previewSpeed->currentData().toInt(), m_previewLoop->isChecked());
}

// --- Files ---

void TForm_PulseDesign::loadDesign(const QByteArray &text)
{
    const PulseDraft loaded = PulseDraft::fromText(text);
    m_editor.edit(tr("Load Pulse"), draft().durationText(),
                  [&loaded](PulseDraft &next) { next = loaded; });
    showDraft();
}

bool TForm_PulseDesign::importCurve(const ImportedCurve &curve)
{
    return edit(tr("Import Curve"), tr("Imported curve"), [&curve](PulseDraft &next) {
        if (curve.levelsOnly)
            next.setDrawnLevels(curve.levels);
        else
            next.setDrawnSamples(curve.colours);
    });
}
