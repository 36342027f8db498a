#include "windows/pulse_design/pulse_design.h"

#include "core/base/errors.h"
#include "core/base/text_helpers.h"
#include "core/pulse/pulse_text.h"
#include "link/device_link.h"
#include "ui/connected_check.h"
#include "ui/error_report.h"
#include "ui/field_rule.h"
#include "ui/flash_lamp.h"
#include "ui/message_boxes.h"
#include "ui/pulse_chart.h"
#include "ui/pulse_thumbnail.h"
#include "ui/upload_notice.h"
#include "ui/window_style.h"
#include "windows/pulse_design/preview_player.h"
#include "windows/pulse_design/pulse_edit_command.h"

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
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QUndoStack>

TForm_PulseDesign *Form_PulseDesign = nullptr;
BarSeries *PulseSeries = nullptr;

namespace {
constexpr QSize kDesignSize(845, 491);
// A group box's controls are placed in its client area, inside its frame and title band.
constexpr QPoint kClientOrigin(2, 16);
constexpr QRect kChartPlace(0, 86, 841, 387);
constexpr char kEnter = 13;
constexpr char kBackspace = 8;

QRect inClient(int x, int y, int width, int height)
{
    return QRect(kClientOrigin + QPoint(x, y), QSize(width, height));
}

// A label sized to its caption, or to the widest text it will show.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, int x, int y,
                  const QString &widestText = QString())
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(kClientOrigin + QPoint(x, y));
    label->adjustSize();
    if (!widestText.isEmpty())
        label->resize(label->fontMetrics().horizontalAdvance(widestText) + 4, label->height());
    return label;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &picture,
                        const QRect &place, const QString &hint = QString())
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QStringLiteral(":/pictures/") + picture));
    button->setIconSize(place.size() - QSize(6, 6));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setGeometry(place);
    return button;
}

QString levelCaption(const QString &prefix, int component)
{
    return prefix + ThreeDigits(component);
}

// The preview's slowings, as the speed list offers them.
constexpr int kSlowdowns[] = {1, 10, 100};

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
} // namespace

TForm_PulseDesign::TForm_PulseDesign(DeviceLink *link, QWidget *parent)
    : QWidget(parent, Qt::Window | kCloseBoxOnly)
    , m_link(link)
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

TForm_PulseDesign::~TForm_PulseDesign()
{
    // The chart destroys the series with itself.
    PulseSeries = nullptr;
}

void TForm_PulseDesign::createControls()
{
    GroupBox_PulseDefinition = new QGroupBox(this);
    GroupBox_PulseDefinition->setObjectName(QStringLiteral("GroupBox_PulseDefinition"));
    QWidget *const box = GroupBox_PulseDefinition;

    Label_PulseName = makeLabel(box, "Label_PulseName", tr("Name :"), 26, 12);
    ComboBox_FichiersImp = new QComboBox(box);
    ComboBox_FichiersImp->setObjectName(QStringLiteral("ComboBox_FichiersImp"));
    ComboBox_FichiersImp->setModel(m_link->pulseNames());
    ComboBox_FichiersImp->setGeometry(inClient(78, 8, 100, 21));
    ShowPulseThumbnails(ComboBox_FichiersImp, m_link);
    SpeedButton_Test = makeButton(box, "SpeedButton_Test", QStringLiteral("test.svg"),
                                  inClient(194, 8, 22, 22), tr("Test Flash"));

    Label_Color = makeLabel(box, "Label_Color", tr("Color :"), 346, 8);
    uELED_FlashColor = new FlashLamp(box);
    uELED_FlashColor->setObjectName(QStringLiteral("uELED_FlashColor"));
    uELED_FlashColor->setGeometry(inClient(387, -4, 36, 36));
    uELED_FlashColor->setColorValue(0xA00000);
    uELED_FlashColor->setToolTip(tr("The pulse's colour: click, or Space, to choose another"));
    const QString widestLevel = levelCaption(tr("G: "), 0);
    Label_RedLevel =
        makeLabel(box, "Label_RedLevel", levelCaption(tr("R: "), 0), 387, 36, widestLevel);
    Label_GreenLevel =
        makeLabel(box, "Label_GreenLevel", levelCaption(tr("G: "), 255), 387, 52, widestLevel);
    Label_BlueLevel =
        makeLabel(box, "Label_BlueLevel", levelCaption(tr("B: "), 255), 387, 68, widestLevel);

    Label2 = makeLabel(box, "Label2", tr("Duration :") + QString(19, QLatin1Char(' ')) + tr("ms"),
                       458, 8);
    Edit_ImpulseDuration = new QLineEdit(QStringLiteral("10"), box);
    Edit_ImpulseDuration->setObjectName(QStringLiteral("Edit_ImpulseDuration"));
    Edit_ImpulseDuration->setGeometry(inClient(516, 6, 36, 21));
    // Pasted or dropped text must hold digits only, like typed text.
    m_durationRule = new FieldRule(
        4, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); },
        Edit_ImpulseDuration);
    Edit_ImpulseDuration->installEventFilter(this);

    Label4 = makeLabel(box, "Label4", tr("Max Level :"), 446, 36);
    Label_ImpulseMaxLevel = new QLabel(QStringLiteral("178"), box);
    Label_ImpulseMaxLevel->setObjectName(QStringLiteral("Label_ImpulseMaxLevel"));
    Label_ImpulseMaxLevel->setFont(Arial(12, true));
    SetTextColor(Label_ImpulseMaxLevel, Qt::black);
    Label_ImpulseMaxLevel->move(kClientOrigin + QPoint(522, 36));
    Label_ImpulseMaxLevel->resize(
        Label_ImpulseMaxLevel->fontMetrics().horizontalAdvance(QStringLiteral("0000")),
        Label_ImpulseMaxLevel->sizeHint().height());

    GroupBox2 = new QGroupBox(tr("Waveforms"), box);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(inClient(608, 6, 216, 68));
    struct Wave
    {
        QToolButton *&button;
        const char *name;
        const char *picture;
        int x;
        QString hint;
    };
    const Wave waves[] = {
        {SpeedButton_Square, "SpeedButton_Square", "wave_square.svg", 10,
         tr("Square: the maximum level for the whole duration")},
        {SpeedButton_Sinus, "SpeedButton_Sinus", "wave_sinus.svg", 48,
         tr("Sine: rises from 0 to the maximum level and falls back, smoothly")},
        {SpeedButton_Triangle, "SpeedButton_Triangle", "wave_triangle.svg", 90,
         tr("Triangle: rises, then falls, in straight lines")},
        {SpeedButton_RampUp, "SpeedButton_RampUp", "wave_rampup.svg", 130,
         tr("Ramp up: rises in a straight line")},
        {SpeedButton_RampDown, "SpeedButton_RampDown", "wave_rampdown.svg", 168,
         tr("Ramp down: falls in a straight line")},
    };
    for (const Wave &wave : waves)
        wave.button = makeButton(GroupBox2, wave.name, QString::fromLatin1(wave.picture),
                                 inClient(wave.x, 8, 32, 32), wave.hint);

    SpeedButton_New = makeButton(box, "SpeedButton_New", QStringLiteral("new.svg"),
                                 inClient(54, 44, 34, 34), tr("New Pulse"));
    SpeedButton_Send = makeButton(box, "SpeedButton_Send", QStringLiteral("update.svg"),
                                  inClient(94, 44, 34, 34), tr("Update Pulse"));
    SpeedButton_Rename = makeButton(box, "SpeedButton_Rename", QStringLiteral("rename.svg"),
                                    inClient(134, 44, 34, 34), tr("Rename Pulse"));
    SpeedButton_Delete = makeButton(box, "SpeedButton_Delete", QStringLiteral("delete.svg"),
                                    inClient(194, 44, 34, 34), tr("Delete Pulse"));

    Label_Comment = new QLabel(QString(7, QLatin1Char(' ')), box);
    Label_Comment->setObjectName(QStringLiteral("Label_Comment"));
    Label_Comment->setFont(Arial(9, true));
    SetTextColor(Label_Comment, kNoticeGreen);
    Label_Comment->move(kClientOrigin + QPoint(254, 56));
    Label_Comment->resize(UploadNotice::widestNotice(Label_Comment->fontMetrics()) + 8,
                          Label_Comment->sizeHint().height());

    Chart_Impulse = new PulseChart(box);
    Chart_Impulse->setObjectName(QStringLiteral("Chart_Impulse"));
    Chart_Impulse->setGeometry(kChartPlace.translated(kClientOrigin));

    ColorDialog = new QColorDialog(QColor(0, 255, 255), this);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
}

// Undo and redo, drawing, duplicate and preview: beside the designed controls, each in the
// context menu with its shortcut.
void TForm_PulseDesign::createEditControls()
{
    QWidget *const box = GroupBox_PulseDefinition;
    m_undoStack = new QUndoStack(this);
    undoAction = m_undoStack->createUndoAction(this, tr("Undo"));
    undoAction->setObjectName(QStringLiteral("Action_Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    redoAction = m_undoStack->createRedoAction(this, tr("Redo"));
    redoAction->setObjectName(QStringLiteral("Action_Redo"));
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redoAction->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    duplicateAction = new QAction(tr("Duplicate Pulse..."), this);
    duplicateAction->setObjectName(QStringLiteral("Action_DuplicatePulse"));
    duplicateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    previewAction = new QAction(tr("Preview"), this);
    previewAction->setObjectName(QStringLiteral("Action_Preview"));
    previewAction->setShortcut(QKeySequence(Qt::Key_F5));
    previewAction->setCheckable(true);
    previewAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    const auto separator = [this] {
        auto *line = new QAction(this);
        line->setSeparator(true);
        return line;
    };
    addActions({undoAction, redoAction, separator(), duplicateAction, previewAction, separator()});

    const auto actionButton = [box](const char *name, QAction *action, const QRect &place) {
        auto *button = new QToolButton(box);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setGeometry(place);
        return button;
    };
    m_undoButton = actionButton("SpeedButton_Undo", undoAction, inClient(232, 8, 22, 22));
    m_redoButton = actionButton("SpeedButton_Redo", redoAction, inClient(258, 8, 22, 22));

    m_previewButton = actionButton("SpeedButton_Preview", previewAction, inClient(446, 60, 22, 22));
    m_previewSpeed = new QComboBox(box);
    m_previewSpeed->setObjectName(QStringLiteral("ComboBox_PreviewSpeed"));
    m_previewSpeed->addItem(tr("x1"), kSlowdowns[0]);
    m_previewSpeed->addItem(tr("x10"), kSlowdowns[1]);
    m_previewSpeed->addItem(tr("x100"), kSlowdowns[2]);
    m_previewSpeed->setCurrentIndex(1);
    m_previewSpeed->setToolTip(
        tr("Preview speed: real (x1), ten times slower (x10), a hundred times slower (x100)"));
    m_previewSpeed->setGeometry(inClient(470, 60, 64, 22));
    m_previewLoop = new QCheckBox(tr("Loop"), box);
    m_previewLoop->setObjectName(QStringLiteral("CheckBox_PreviewLoop"));
    m_previewLoop->setToolTip(tr("Play the preview again and again, half a second apart"));
    m_previewLoop->setGeometry(inClient(540, 60, 62, 22));

    m_notSent = new QLabel(tr("Not sent"), box);
    m_notSent->setObjectName(QStringLiteral("Label_NotSent"));
    m_notSent->setFont(Arial(9, true));
    SetTextColor(m_notSent, kWarningRed);
    m_notSent->setToolTip(tr("The pulse shown has changes the device does not hold: Update "
                             "sends them."));
    m_notSent->move(kClientOrigin + QPoint(254, 36));
    m_notSent->adjustSize();
    m_notSent->hide();

    m_preview = new PreviewPlayer(this);
    Chart_Impulse->setDrawingEnabled(true);
}

void TForm_PulseDesign::connectHandlers()
{
    connect(ComboBox_FichiersImp, &QComboBox::activated, this,
            Guarded([this] { ComboBox_FichiersImpChange(ComboBox_FichiersImp); }));
    connect(SpeedButton_Test, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_TestClick(); }));
    connect(uELED_FlashColor, &FlashLamp::mouseReleased, this,
            Guarded([this] { uELED_FlashColorMouseUp(); }));
    connect(SpeedButton_Square, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_SquareClick(); }));
    connect(SpeedButton_Sinus, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_SinusClick(); }));
    connect(SpeedButton_Triangle, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_TriangleClick(); }));
    connect(SpeedButton_RampUp, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_RampUpClick(); }));
    connect(SpeedButton_RampDown, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_RampDownClick(); }));
    connect(SpeedButton_New, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_NewClick(); }));
    connect(SpeedButton_Send, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_SendClick(); }));
    connect(SpeedButton_Rename, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_RenameClick(); }));
    connect(SpeedButton_Delete, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_DeleteClick(); }));

    connect(duplicateAction, &QAction::triggered, this, Guarded([this] { duplicatePulse(); }));
    connect(previewAction, &QAction::triggered, this, Guarded([this] { togglePreview(); }));
    connect(m_preview, &PreviewPlayer::shown, this, [this](ColorValue lamp, double playheadMs) {
        uELED_FlashColor->setColorValue(lamp);
        Chart_Impulse->setPlayhead(playheadMs);
    });
    connect(m_preview, &PreviewPlayer::finished, this, [this] {
        previewAction->setChecked(false);
        uELED_FlashColor->setColorValue(m_draft.colour());
        Chart_Impulse->setPlayhead(std::nullopt);
    });
    connect(Chart_Impulse, &PulseChart::strokeStarted, this, Guarded([this] { startStroke(); }));
    connect(Chart_Impulse, &PulseChart::levelsDrawn, this,
            [this](int fromSample, int fromLevel, int toSample, int toLevel) {
                Guarded([&] { drawStroke(fromSample, fromLevel, toSample, toLevel); })();
            });
    // An answered upload is where the pulse stands: the device holds it.
    connect(m_link, &DeviceLink::uploadAnswered, this, [this](UploadId id) {
        if (id == m_upload) {
            m_upload = 0;
            m_undoStack->clear();
            // A new pulse is listed now: it is the one shown.
            const int entry = int(m_link->pulseNames()->stringList().indexOf(m_shownName));
            if (entry >= 0) {
                SelectedPulse = entry;
                ComboBox_FichiersImp->setCurrentIndex(entry);
            }
        }
        showNotSent();
    });
    connect(m_link, &DeviceLink::uploadNotConfirmed, this, [this] {
        m_upload = 0;
        showNotSent();
    });
    // What the device holds changes with an answered upload, a listing or the device gone.
    connect(m_link, &DeviceLink::listingEnded, this, &TForm_PulseDesign::showNotSent);
    connect(m_link, &DeviceLink::lost, this, &TForm_PulseDesign::showNotSent);
}

void TForm_PulseDesign::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    GroupBox_PulseDefinition->setGeometry(rect());
    // The chart keeps its distances to the right and bottom edges.
    const QSize grown = size() - kDesignSize;
    Chart_Impulse->resize(kChartPlace.size() + grown);
}

void TForm_PulseDesign::FormCreate()
{
    NewPulsePending = false;
    startOver(PulseDraft());
}

// --- The draft and its views ---

bool TForm_PulseDesign::edit(const QString &caption, const QString &what,
                             const std::function<void(PulseDraft &)> &change, int stroke)
{
    PulseDraft next = m_draft;
    try {
        change(next);
    } catch (const PulseEditRefused &refused) {
        // The fields show the draft again, not what it refused.
        showDraft();
        ShowWarning(this, caption, refused.message());
        return false;
    }
    commit(next, what, stroke);
    return true;
}

void TForm_PulseDesign::commit(const PulseDraft &next, const QString &what, int stroke)
{
    if (next == m_draft) {
        // The field may show a text the draft already holds in another form.
        showDraft();
        return;
    }
    m_undoStack->push(new PulseEditCommand(
        what, m_draft, next, [this](const PulseDraft &draft) { setDraft(draft); }, stroke));
}

void TForm_PulseDesign::startOver(const PulseDraft &draft)
{
    m_undoStack->clear();
    setDraft(draft);
}

bool TForm_PulseDesign::hasUnsentWork() const
{
    if (!m_link->isConnected() || !CurrentPulseLineValid())
        return false;
    const ListingStore &store = m_link->store();
    return m_draft.differsFrom(store.ReceivedLines()[store.pulseLine(SelectedPulse)]);
}

void TForm_PulseDesign::showNotSent()
{
    m_notSent->setVisible(hasUnsentWork());
}

void TForm_PulseDesign::setDraft(const PulseDraft &draft)
{
    m_draft = draft;
    showDraft();
    showNotSent();
    if (m_preview->isPlaying())
        m_preview->setSamples(m_draft.samples());
}

void TForm_PulseDesign::showDraft()
{
    // Shown whole, even past the typing limit, as loaded.
    m_durationRule->setLoadedText(QString::fromUtf8(m_draft.durationText()));
    Label_ImpulseMaxLevel->setText(QString::fromUtf8(m_draft.maxLevelText()));
    const ColorValue colour = m_draft.colour();
    uELED_FlashColor->setColorValue(colour);
    Label_RedLevel->setText(levelCaption(tr("R: "), Red(colour)));
    Label_GreenLevel->setText(levelCaption(tr("G: "), Green(colour)));
    Label_BlueLevel->setText(levelCaption(tr("B: "), Blue(colour)));

    Chart_Impulse->clearSeries();
    PulseSeries = new BarSeries(Chart_Impulse);
    if (m_draft.curve() == PulseDraft::Curve::Generated && m_draft.kind() == kSquare)
        PulseSeries->setSeriesColor(colour);
    PulseSeries->append(m_draft.points());
    Chart_Impulse->addSeries(PulseSeries);
    Chart_Impulse->setUpperX(m_draft.duration());
}

QByteArray TForm_PulseDesign::typedDuration() const
{
    return Edit_ImpulseDuration->text().toUtf8();
}

bool TForm_PulseDesign::applyTypedDuration(const QString &caption)
{
    const QByteArray typed = typedDuration();
    if (typed == m_draft.durationText())
        return true;
    return edit(caption, tr("Duration"), [&typed](PulseDraft &draft) { draft.setDuration(typed); });
}

// --- Selection ---

bool TForm_PulseDesign::CurrentPulseLineValid() const
{
    return SelectedPulse < ComboBox_FichiersImp->count()
        && m_link->store().pulseLine(SelectedPulse) != 0;
}

void TForm_PulseDesign::loadListedPulse(int entry)
{
    if (keepUnsentAcrossListing())
        return;
    ComboBox_FichiersImp->setCurrentIndex(entry < ComboBox_FichiersImp->count() ? entry : -1);
    try {
        ComboBox_FichiersImpChange(ComboBox_FichiersImp);
    } catch (const LuxoraError &error) {
        // The listing goes on: no modal box holds the link up, and the GPS status is asked for.
        ShowNotice(this, QStringLiteral("UnreadablePulseNotice"), tr("Device's pulse"),
                   tr("The pulse %1 listed by the device cannot be read: %2.\n\nNothing of it "
                      "is shown; the device keeps it until it is updated or deleted.")
                       .arg(ComboBox_FichiersImp->currentText(), error.message()));
        m_link->requestGpsStatus();
    }
}

bool TForm_PulseDesign::keepUnsentAcrossListing()
{
    if (m_shownName.isEmpty() || !m_draft.differsFrom(m_shownDeviceText))
        return false;
    const int entry = int(m_link->pulseNames()->stringList().indexOf(m_shownName));
    if (entry < 0 || !m_link->store().pulseLine(entry))
        return false;
    const ListingStore &store = m_link->store();
    const QByteArray deviceText = store.ReceivedLines()[store.pulseLine(entry)];
    if (!m_draft.differsFrom(deviceText))
        return false;
    ComboBox_FichiersImp->setCurrentIndex(entry);
    SelectedPulse = entry;
    m_shownDeviceText = deviceText;
    showNotSent();
    m_link->requestGpsStatus();

    // Asked without holding up the link: the window waits for the answer, the device does not.
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("Device listed again"),
        tr("The device has listed its pulses again. The pulse %1 shown has changes the device "
           "does not hold.")
            .arg(m_shownName),
        QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("ListingKeepQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->addButton(tr("Keep my edits"), QMessageBox::AcceptRole);
    QAbstractButton *take = question->addButton(tr("Take the device's"), QMessageBox::RejectRole);
    const QString name = m_shownName;
    connect(question, &QMessageBox::buttonClicked, this,
            [this, take, name](QAbstractButton *clicked) {
                if (clicked != take)
                    return;
                Guarded([this, name] {
                    const int chosen = int(m_link->pulseNames()->stringList().indexOf(name));
                    if (chosen < 0)
                        return;
                    ComboBox_FichiersImp->setCurrentIndex(chosen);
                    ComboBox_FichiersImpChange(ComboBox_FichiersImp);
                })();
            });
    question->open();
    return true;
}

void TForm_PulseDesign::clearUploadNotice()
{
    m_notice->expire();
}

void TForm_PulseDesign::ComboBox_FichiersImpChange(QObject *)
{
    if (!NewPulsePending) {
        SelectedPulse = ComboBox_FichiersImp->currentIndex();
        m_shownName.clear();
        m_shownDeviceText.clear();
        if (!CurrentPulseLineValid()) {
            startOver(PulseDraft::empty());
        } else {
            const ListingStore &store = m_link->store();
            try {
                const QByteArray text = store.ReceivedLines()[store.pulseLine(SelectedPulse)];
                startOver(PulseDraft::fromText(text));
                m_shownName = ComboBox_FichiersImp->currentText();
                m_shownDeviceText = text;
            } catch (...) {
                // Nothing of an unreadable pulse is shown, and nothing of the one before.
                startOver(PulseDraft::empty());
                throw;
            }
        }
    }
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
    if (!NewPulsePending && !CurrentPulseLineValid()) {
        ShowWarning(this, caption,
                    tr("No pulse is selected: choose the pulse to update, or make "
                       "a new one with New Pulse."));
        return;
    }
    if (const std::optional<QByteArray> text = composeUpload(
            NewPulsePending ? m_newPulseName : ComboBox_FichiersImp->currentText(), caption))
        sendUpload(*text);
}

std::optional<QByteArray> TForm_PulseDesign::composeUpload(const QString &name,
                                                           const QString &caption)
{
    if (!applyTypedDuration(caption))
        return std::nullopt;
    try {
        return m_draft.text(name.toUtf8());
    } catch (const PulseEditRefused &refused) {
        ShowWarning(this, caption, refused.message());
        return std::nullopt;
    }
}

void TForm_PulseDesign::sendUpload(const QByteArray &text)
{
    // "Sending" only for an upload that is written.
    const LinkOutcome sent = NewPulsePending
        ? m_link->upload({UploadRequest::Kind::NewPulse, std::nullopt, text})
        : m_link->uploadPulse(SelectedPulse, text);
    if (!sent) {
        ShowWarning(this, tr("Update Pulse"), sent.refusal);
        return;
    }
    m_notice->showSending(sent.id);
    m_upload = sent.id;
    NewPulsePending = false;
    m_shownName = QString::fromUtf8(PulseNameFromText(text));
    m_shownDeviceText = text;
    showNotSent();
}

void TForm_PulseDesign::SpeedButton_TestClick()
{
    const QString caption = tr("Test Flash");
    if (!CheckIdle(this, *m_link, caption))
        return;
    if (ComboBox_FichiersImp->currentIndex() < 0) {
        ShowWarning(this, caption, tr("No pulse is selected: choose the pulse to test first."));
        return;
    }
    const QString name = ComboBox_FichiersImp->currentText();
    // Told only once written: whether the device fired it, it does not say.
    if (const LinkOutcome sent = m_link->testPulse(name.toUtf8()); !sent)
        ShowWarning(this, caption, sent.refusal);
    else
        ShowNotice(this, QStringLiteral("TestFlashNotice"), caption,
                   tr("The test of %1 was sent to the device.").arg(name));
}

// --- Colour and duration ---

void TForm_PulseDesign::uELED_FlashColorMouseUp()
{
    ColorDialog->setCurrentColor(uELED_FlashColor->color());
    // Cancel is no edit: the pulse stays as it is.
    if (ColorDialog->exec() != QDialog::Accepted) {
        ColorDialog->setCurrentColor(uELED_FlashColor->color());
        return;
    }
    const QColor chosen = ColorDialog->currentColor().toRgb();
    // The curve is drawn in the new colour for the duration typed, as a waveform button draws it.
    const QByteArray typed = typedDuration();
    edit(tr("Color"), tr("Colour"), [&chosen, &typed](PulseDraft &draft) {
        if (typed != draft.durationText())
            draft.setDuration(typed);
        draft.setColour(RGBToColor(chosen.red(), chosen.green(), chosen.blue()));
    });
}

void TForm_PulseDesign::Edit_ImpulseDurationKeyPress(QChar &key)
{
    if (key == QChar(kEnter))
        applyTypedDuration(tr("Duration"));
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
        for (const QAction *action : {undoAction, redoAction}) {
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

// --- Generators ---

// The duration typed with a waveform button is the one it draws for, as Enter would take it.
void TForm_PulseDesign::drawWaveform(int kind)
{
    const QByteArray typed = typedDuration();
    edit(tr("Waveforms"), waveformName(kind),
         [kind, &typed](PulseDraft &draft) { draft.setWaveform(kind, typed); });
}

// --- Drawing ---

// A stroke draws for the duration typed, as a waveform button does.
void TForm_PulseDesign::startStroke()
{
    ++m_stroke;
    m_strokeRefused = !applyTypedDuration(tr("Draw"));
}

void TForm_PulseDesign::drawStroke(int fromSample, int fromLevel, int toSample, int toLevel)
{
    if (m_strokeRefused)
        return;
    m_strokeRefused = !edit(
        tr("Draw"), tr("Drawn curve"),
        [=](PulseDraft &draft) { draft.drawLevels(fromSample, fromLevel, toSample, toLevel); },
        m_stroke);
}

// --- Preview ---

void TForm_PulseDesign::togglePreview()
{
    if (m_preview->isPlaying()) {
        m_preview->stop();
        return;
    }
    const std::vector<ColorValue> samples = m_draft.samples();
    if (samples.empty()) {
        previewAction->setChecked(false);
        ShowWarning(this, tr("Preview"),
                    tr("There is no curve to play: choose a pulse, a waveform or draw one."));
        return;
    }
    previewAction->setChecked(true);
    m_preview->start(samples, m_previewSpeed->currentData().toInt(), m_previewLoop->isChecked());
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
