/*
 * Builds the sequence window and keeps its fields in step with the device's sequence. The
 * constructor lays out the controls, then routes every field change, pulse-list change and link
 * event to followDraft, which rebuilds a SequenceDraft from the fields, marks in red those that
 * differ from the device's event text, and refreshes the read-out. Listings arrive through
 * showListing and loadListedEvent, which read the device's event text into the fields unless
 * unsent edits are to be kept. Send checks the draft and uploads its event text.
 * m_unsentBeforeListing and m_pulseBeforeListing carry what the fields held across a lost link to
 * the next listing.
 */
#include "windows/sequence_builder/build_sequence.h"

#include "core/sequence/event_text.h"
#include "core/sequence/firing_schedule.h"
#include "core/sequence/sequence_fields.h"
#include "link/device_link.h"
#include "ui/connected_check.h"
#include "ui/error_report.h"
#include "ui/field_rule.h"
#include "ui/message_boxes.h"
#include "ui/pulse_thumbnail.h"
#include "ui/upload_notice.h"
#include "ui/window_style.h"
#include "windows/sequence_builder/planning_box.h"
#include "windows/sequence_builder/readout_view.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

TForm_BuildSequence *Form_BuildSequence = nullptr;

namespace {

// The x where the read-out begins: the planning box ends 4 pixels short of it and the read-out
// fills the rest of the width.
constexpr int kMemoLeft = 454;
// The most characters the period and repeat fields take, handed to their FieldRule.
constexpr int kPeriodLength = 4;
constexpr int kRepeatLength = 3;
// The designed width of the Repeat radio button; captionRepeatCount only ever widens it from here.
constexpr int kRepeatButtonWidth = 126;
// The time the picker starts with, before any event is read.
const QTime kStartTime(16, 38, 42);
// The first day the date editor can hold; the last is 9999-12-31, the largest 4-digit year.
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);
// ISO 8601: a date that reads the same on every computer, whatever its locale.
const QString kDateDisplay = QStringLiteral("yyyy-MM-dd");
const QString kTimeDisplay = QStringLiteral("HH:mm:ss");
const QString kUnreadableEventNotice = QStringLiteral("UnreadableEventNotice");

// Names and places a new control and returns it with its own type, so making, naming and placing
// fit in one expression.
template<typename Control>
Control *place(Control *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, const QPoint &at)
{
    auto *control = new QLabel(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    control->move(at);
    // adjustSize fits the label to its caption, so only its position is designed.
    control->adjustSize();
    return control;
}

// The controls of a group box are placed within the area below its caption.
QWidget *groupBox(QWidget *parent, QGroupBox *&box, const char *name, const QString &caption,
                  const QRect &geometry)
{
    box = place(new QGroupBox(caption, parent), name, geometry);
    auto *layout = new QVBoxLayout(box);
    // Zero margins keep the client flush with the box's contents area, so the designed child
    // positions need no offset.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *client = new QWidget(box);
    layout->addWidget(client);
    // Children are created on this client rather than on the box, which is handed back through the
    // reference.
    return client;
}

// A key that stands for a character, as opposed to moving the focus or the cursor.
bool isCharacterKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Ctrl+A, C, V, X and Z are the field's own commands, not characters typed.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Tab and Backtab produce text but move the focus, and Delete erases, so none of them is
    // filtered as a character.
    return !event->text().isEmpty() && key != Qt::Key_Tab && key != Qt::Key_Backtab
        && key != Qt::Key_Delete;
}

} // namespace

TForm_BuildSequence::TForm_BuildSequence(DeviceLink *link, QWidget *parent)
    : QWidget(parent, Qt::Window | kCloseBoxOnly)
    , m_link(link)
{
    setObjectName(QStringLiteral("Form_BuildSequence"));
    setWindowTitle(tr("LUXORA v1.1 - Build Sequence"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    // The designed size; after it, resizeEvent moves only the read-out.
    resize(846, 409);
    setMinimumWidth(500);
    // The places and sizes were drawn for the narrow 11-pixel font of the original platform.
    setFont(Arial(11));
    createControls();
    ShowPulseThumbnails(ComboBox_ImpulseFiles);
    m_notice = new UploadNotice(Label_Comment, m_link);
    m_readout = new ReadoutView(RichMemo_Events, m_link);
    // An answered sequence is the device's: the fields hold nothing unsent then.
    connect(m_link, &DeviceLink::uploadAnswered, this,
            [this] { m_shownEventText = m_link->store().eventText(); });
    // Taken when the device goes away, before its next listing replaces the lists.
    connect(m_link, &DeviceLink::lost, this, [this] {
        // Set only if fields were shown for a device sequence and differ from it; the pulse is
        // kept by name, as the next listing's indices may differ.
        m_unsentBeforeListing =
            !m_shownEventText.isEmpty() && !draft().unsentFields(m_shownEventText).isEmpty();
        m_pulseBeforeListing = ComboBox_ImpulseFiles->currentText();
    });

    connect(ComboBox_FichiersEve, &QComboBox::activated, this,
            Guarded([this] { ComboBox_FichiersEveChange(); }));
    connect(RadioButton_Endless, &QRadioButton::clicked, this,
            Guarded([this] { RadioButton_EndlessClick(); }));
    connect(RadioButton_Repeat, &QRadioButton::clicked, this,
            Guarded([this] { RadioButton_RepeatClick(); }));
    connect(SpeedButton_Send, &QToolButton::clicked, this,
            Guarded([this] { SpeedButton_SendClick(); }));
    // With the filter, each key typed in these two fields passes through their KeyPress handlers
    // first.
    Edit_Period->installEventFilter(this);
    Edit_Repeat->installEventFilter(this);

    // One guarded handler shared by every source below: any change to a field, the pulse list or
    // the link marks the fields again and redraws the read-out.
    const auto follow = Guarded([this] { followDraft(); });
    connect(ComboBox_FichiersEve, &QComboBox::currentTextChanged, this, follow);
    connect(ZVDatePicker_Sequence, &QDateEdit::dateChanged, this, follow);
    connect(ZVTimePicker_Sequence, &QTimeEdit::timeChanged, this, follow);
    connect(ComboBox_ImpulseFiles, &QComboBox::currentTextChanged, this, follow);
    connect(Edit_Period, &QLineEdit::textChanged, this, follow);
    connect(Edit_Repeat, &QLineEdit::textChanged, this, follow);
    connect(RadioButton_Endless, &QRadioButton::toggled, this, follow);
    connect(GroupBox_Planning, &PlanningBox::changed, this, follow);
    // The pulse window's New, Rename and Delete change the device's pulses as well.
    QAbstractItemModel *const pulses = m_link->pulseNames();
    connect(pulses, &QAbstractItemModel::rowsInserted, this, follow);
    connect(pulses, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(pulses, &QAbstractItemModel::dataChanged, this, follow);
    connect(pulses, &QAbstractItemModel::modelReset, this, follow);
    connect(m_link, &DeviceLink::stateChanged, this, follow);
    connect(m_link, &DeviceLink::listingEnded, this, follow);
    connect(m_link, &DeviceLink::uploadAnswered, this, follow);
    // Run once, so the marks and read-out hold from the start, before any signal.
    followDraft();
}

void TForm_BuildSequence::createControls()
{
    // Rectangles are the design's, in pixels at the Arial 11 face; children are placed within each
    // box's client.
    QWidget *start =
        groupBox(this, GroupBox_Start, "GroupBox_Start", tr("Start"), QRect(0, 36, 450, 60));
    Label_TitreDate = label(start, "Label_TitreDate", tr("&Date:"), QPoint(78, 12));
    ZVDatePicker_Sequence =
        place(new QDateEdit(start), "ZVDatePicker_Sequence", QRect(118, 8, 81, 21));
    ZVDatePicker_Sequence->setCalendarPopup(true);
    ZVDatePicker_Sequence->setDateRange(kFirstDate, kLastDate);
    ZVDatePicker_Sequence->setDisplayFormat(kDateDisplay);
    // Today, in UTC as the start is: the design's 2013 lay years in the past.
    ZVDatePicker_Sequence->setDate(QDateTime::currentDateTimeUtc().date());
    // The spaces leave room between Hour: and UTC for the time editor, placed over them at x=292.
    Label_TitreHeure =
        label(start, "Label_TitreHeure", tr("&Hour:") + QString(30, QLatin1Char(' ')) + tr("UTC"),
              QPoint(250, 12));
    ZVTimePicker_Sequence =
        place(new QTimeEdit(start), "ZVTimePicker_Sequence", QRect(292, 8, 67, 21));
    ZVTimePicker_Sequence->setDisplayFormat(kTimeDisplay);
    ZVTimePicker_Sequence->setTime(kStartTime);

    QWidget *event =
        groupBox(this, GroupBox_Event, "GroupBox_Event", tr("Flash event"), QRect(0, 100, 450, 60));
    Label_FlashName = label(event, "Label_FlashName", tr("&Flash File:"), QPoint(26, 8));
    ComboBox_ImpulseFiles =
        place(new QComboBox(event), "ComboBox_ImpulseFiles", QRect(122, 4, 100, 21));
    // These names stand until showListing gives the combo the device's pulse-name model.
    ComboBox_ImpulseFiles->addItems(
        {QStringLiteral("FLASH5.IMP"), QStringLiteral("FLASH.IMP"), QStringLiteral("TOP.IMP")});
    // No pulse is chosen until an event is read.
    ComboBox_ImpulseFiles->setCurrentIndex(-1);

    QWidget *repeat =
        groupBox(this, GroupBox_Repeat, "GroupBox_Repeat", tr("Repeat"), QRect(0, 164, 450, 52));
    Label_Period = label(repeat, "Label_Period",
                         tr(" &Period:") + QString(22, QLatin1Char(' ')) + tr("s"), QPoint(60, 7));
    Edit_Period = place(new QLineEdit(repeat), "Edit_Period", QRect(108, 4, 45, 21));
    // The rule takes the field's length and character test; showReading later puts a read value in
    // through setLoadedText.
    m_periodRule = new FieldRule(kPeriodLength, IsSequenceFieldCharacter, Edit_Period);
    RadioButton_Endless = place(new QRadioButton(tr("&Endless cycle"), repeat),
                                "RadioButton_Endless", QRect(204, 7, 83, 17));
    // Endless is the starting choice, matching the repeat field's 0.
    RadioButton_Endless->setChecked(true);
    RadioButton_Repeat = place(new QRadioButton(repeat), "RadioButton_Repeat",
                               QRect(312, 8, kRepeatButtonWidth, 17));
    // The design's captions fill their buttons to the group's edge: a pixel smaller font keeps
    // the last word whole.
    QFont radioFont = font();
    radioFont.setPixelSize(10);
    RadioButton_Endless->setFont(radioFont);
    RadioButton_Repeat->setFont(radioFont);
    // Endless only grows to fit its caption, never below its designed width.
    RadioButton_Endless->resize(
        qMax(RadioButton_Endless->width(), RadioButton_Endless->sizeHint().width()),
        RadioButton_Endless->height());
    Edit_Repeat =
        place(new QLineEdit(QStringLiteral("0"), repeat), "Edit_Repeat", QRect(376, 6, 31, 21));
    m_repeatRule = new FieldRule(kRepeatLength, IsSequenceFieldCharacter, Edit_Repeat);
    // Captioned now and again after each edit, so the plural follows the count typed.
    captionRepeatCount();
    connect(Edit_Repeat, &QLineEdit::textChanged, this, [this] { captionRepeatCount(); });

    ComboBox_FichiersEve =
        place(new QComboBox(this), "ComboBox_FichiersEve", QRect(88, 5, 100, 21));
    // Kept hidden: it holds the listing's event names, and its current index picks the event read.
    ComboBox_FichiersEve->hide();

    SpeedButton_Send = place(new QToolButton(this), "SpeedButton_Send", QRect(196, 236, 34, 34));
    SpeedButton_Send->setIcon(QIcon(QStringLiteral(":/pictures/send_sequence.svg")));
    SpeedButton_Send->setIconSize(QSize(28, 28));
    SpeedButton_Send->setToolTip(tr("Sending data to device"));
    Label_Valider = label(this, "Label_Valider", tr("&Valider les paramètres :"), QPoint(69, 244));

    // Five spaces hold the label's place until a notice is shown.
    Label_Comment = new QLabel(QStringLiteral("     "), this);
    Label_Comment->setObjectName(QStringLiteral("Label_Comment"));
    Label_Comment->setFont(Arial(9, true));
    SetTextColor(Label_Comment, kNoticeGreen);
    Label_Comment->setAlignment(Qt::AlignCenter);
    // Wide enough for the longest notice, which then starts at the design's left edge.
    const QFontMetrics metrics(Label_Comment->font());
    // The width of the longest notice in this font plus 2 pixels; the height is one line of text.
    Label_Comment->setGeometry(210, 296, UploadNotice::widestNotice(metrics) + 2, metrics.height());

    GroupBox_Planning = new PlanningBox(this);
    GroupBox_Planning->setGeometry(0, 318, kMemoLeft - 4, 86);

    RichMemo_Events = new QTextEdit(this);
    RichMemo_Events->setObjectName(QStringLiteral("RichMemo_Events"));
    // The read-out fills from kMemoLeft to the right edge at full height: at the designed width of
    // 846 it is 392 pixels wide.
    RichMemo_Events->setGeometry(kMemoLeft, 0, width() - kMemoLeft, height());

    // A label's letter takes the keyboard to its field; the one beside Send sends.
    Label_TitreDate->setBuddy(ZVDatePicker_Sequence);
    Label_TitreHeure->setBuddy(ZVTimePicker_Sequence);
    Label_FlashName->setBuddy(ComboBox_ImpulseFiles);
    Label_Period->setBuddy(Edit_Period);
    Label_Valider->setBuddy(SpeedButton_Send);
}

void TForm_BuildSequence::captionRepeatCount()
{
    // The word after the field agrees with the count it holds; a text that is no count reads
    // as none.
    const WholeNumberReading count = ReadWholeNumber(Edit_Repeat->text());
    // n chooses the plural form of time(s) in the translation; it stays 0 unless the text read as
    // a number.
    const int n = count.kind == WholeNumberReading::Number ? count.value : 0;
    // The spaces leave room for the repeat field, placed over the caption at x=376.
    RadioButton_Repeat->setText(tr("&Repeat", "a count of firings, before its field")
                                + QString(17, QLatin1Char(' '))
                                + tr("time(s)", "after the count of firings", n));
    // Wider than the design only by what its words lack.
    QStyleOptionButton option;
    option.initFrom(RadioButton_Repeat);
    // The room is measured as if the button had its designed width, so an earlier widening does
    // not count.
    option.rect.setWidth(kRepeatButtonWidth);
    option.text = RadioButton_Repeat->text();
    const int room =
        style()
            ->subElementRect(QStyle::SE_RadioButtonContents, &option, RadioButton_Repeat)
            .width();
    // Measured as drawn: the mark of its letter takes no room.
    const int needed =
        RadioButton_Repeat->fontMetrics().size(Qt::TextShowMnemonic, option.text).width();
    // Widened by the shortfall only: with 100 pixels of room and 110 needed the button becomes 136
    // wide, and never narrower than 126.
    RadioButton_Repeat->resize(kRepeatButtonWidth + qMax(0, needed - room),
                               RadioButton_Repeat->height());
}

void TForm_BuildSequence::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the read-out follows the window's size; the other controls keep their designed places.
    RichMemo_Events->setGeometry(kMemoLeft, 0, width() - kMemoLeft, height());
}

bool TForm_BuildSequence::eventFilter(QObject *watched, QEvent *event)
{
    const bool field = watched == Edit_Period || watched == Edit_Repeat;
    if (!field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // Returning false lets the field handle the key as usual.
    if (!isCharacterKey(keyEvent))
        return false;
    bool discarded = false;
    // Each character is offered to the field's handler, which sets it to null to refuse it.
    for (QChar key : keyEvent->text()) {
        Guarded([&] {
            if (watched == Edit_Period)
                Edit_PeriodKeyPress(key);
            else
                Edit_RepeatKeyPress(key);
        })();
        // The key is swallowed if any of its characters came back null; otherwise the field
        // receives the event as typed.
        discarded = discarded || key.isNull();
    }
    return discarded;
}

void TForm_BuildSequence::Edit_PeriodKeyPress(QChar &Key)
{
    // FilterSequenceKey gives the character to keep, or null to refuse it.
    Key = FilterSequenceKey(Key);
}

void TForm_BuildSequence::Edit_RepeatKeyPress(QChar &Key)
{
    Key = FilterSequenceKey(Key);
}

void TForm_BuildSequence::showListing(const QStringList &eventNames, QAbstractItemModel *pulseNames)
{
    ComboBox_FichiersEve->clear();
    ComboBox_FichiersEve->addItems(eventNames);
    // The device's pulse model is set and hooked only once; a later listing with the same model
    // keeps the connections rather than adding duplicates.
    if (ComboBox_ImpulseFiles->model() != pulseNames) {
        ComboBox_ImpulseFiles->setModel(pulseNames);
        keepPulseChoiceAcrossListChanges();
    }
    // The event loaded next chooses the pulse.
    ComboBox_ImpulseFiles->setCurrentIndex(-1);
}

// The pulse list is the device's, shared with the pulse window: a pulse added there never
// becomes the sequence's choice, and a pulse removed leaves no choice rather than its
// neighbour. Connected after the list's own handlers, so these have the last word.
void TForm_BuildSequence::keepPulseChoiceAcrossListChanges()
{
    QAbstractItemModel *const model = ComboBox_ImpulseFiles->model();
    // The index before the change, -1 for none; the handlers that run after the change read it.
    const auto remember = [this] { m_choiceBeforeChange = ComboBox_ImpulseFiles->currentIndex(); };
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, remember);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        // A combo with no choice can take an inserted row as its choice; with none before, it is
        // cleared again.
        if (m_choiceBeforeChange < 0)
            ComboBox_ImpulseFiles->setCurrentIndex(-1);
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                const int chosen = ComboBox_ImpulseFiles->currentIndex();
                // A choice inside the removed rows is lost (-1); choice 7 with rows 3 to 6 removed
                // stays a choice, which the combo itself moves to row 3.
                m_choiceBeforeChange = chosen >= first && chosen <= last ? -1 : chosen;
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        // The combo would choose a neighbour of the removed row; it is cleared instead.
        if (m_choiceBeforeChange < 0)
            ComboBox_ImpulseFiles->setCurrentIndex(-1);
    });
}

bool TForm_BuildSequence::keepUnsentAcrossListing(int entry)
{
    const QByteArray deviceText = m_link->store().eventText();
    // Read and reset at once, so it applies only to the first listing after the link was lost,
    // whatever happens next.
    const bool unsent = std::exchange(m_unsentBeforeListing, false);
    if (!unsent || deviceText.isEmpty())
        return false;
    // The listing cleared the pulse choice; it is chosen again by name, and findText gives -1, no
    // choice, for a pulse no longer listed.
    ComboBox_ImpulseFiles->setCurrentIndex(ComboBox_ImpulseFiles->findText(m_pulseBeforeListing));
    // Compared again with the device's new text: if the fields now match it, there is nothing to
    // keep and the event loads as usual.
    if (draft().unsentFields(deviceText).isEmpty())
        return false;
    // The device's new text is what the fields are compared with from now on.
    m_shownEventText = deviceText;
    // Asked without holding up the link: the window waits for the answer, the device does not.
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("Device listed again"),
        tr("The device has listed its sequence again. The sequence fields have changes the "
           "device does not hold."),
        QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("ListingKeepQuestion"));
    // Deleted once closed; open() returns at once, so the listing goes on while the question
    // waits.
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->addButton(tr("Keep my edits"), QMessageBox::AcceptRole);
    QAbstractButton *take = question->addButton(tr("Take the device's"), QMessageBox::RejectRole);
    connect(question, &QMessageBox::buttonClicked, this,
            [this, take, entry](QAbstractButton *clicked) {
                // Keep my edits leaves the fields as they are. Taking the device's loads the entry
                // again, and since the flag was reset above it loads this time.
                if (clicked == take)
                    Guarded([this, entry] {
                        m_shownEventText.clear();
                        loadListedEvent(entry);
                    })();
            });
    question->open();
    // true tells loadListedEvent the fields were left as they were.
    return true;
}

void TForm_BuildSequence::loadListedEvent(int entry)
{
    if (keepUnsentAcrossListing(entry))
        return;
    m_shownEventText = m_link->store().eventText();
    // An entry beyond the listed events leaves none chosen, and then no text is read.
    ComboBox_FichiersEve->setCurrentIndex(entry < ComboBox_FichiersEve->count() ? entry : -1);
    // A failed read leaves the fields partly filled, since ComboBox_FichiersEveChange shows what
    // it read before rethrowing.
    try {
        ComboBox_FichiersEveChange();
    } catch (const LuxoraError &error) {
        // The listing goes on and the read-out tells it too: no modal box holds the link up.
        ShowNotice(this, kUnreadableEventNotice, tr("Device's sequence"),
                   tr("The sequence %1 listed by the device cannot be read: %2.\n\nThe "
                      "sequence fields show what could be read; the device keeps its sequence "
                      "until one is sent.")
                       .arg(ComboBox_FichiersEve->currentText(), error.message()));
    }
}

bool TForm_BuildSequence::hasUnsentWork() const
{
    // While disconnected nothing counts as unsent, as there is no device text to differ from.
    return m_link->isConnected() && !draft().unsentFields(m_link->store().eventText()).isEmpty();
}

SequenceDraft TForm_BuildSequence::draft() const
{
    // A snapshot of every field as shown, used both for sending and for comparing; nothing is
    // checked here.
    SequenceDraft draft;
    draft.eventName = ComboBox_FichiersEve->currentText();
    draft.startDate = ZVDatePicker_Sequence->date();
    draft.startTime = ZVTimePicker_Sequence->time();
    draft.pulseName = ComboBox_ImpulseFiles->currentText();
    draft.period = Edit_Period->text();
    draft.repeat = Edit_Repeat->text();
    draft.repeatChoice =
        RadioButton_Endless->isChecked() ? RepeatChoice::Endless : RepeatChoice::Count;
    draft.keepDark = GroupBox_Planning->keepDark();
    draft.exposureMs = GroupBox_Planning->exposureMs();
    return draft;
}

void TForm_BuildSequence::followDraft()
{
    const SequenceDraft shown = draft();
    markUnsentFields(shown);
    m_readout->show(shown);
}

void TForm_BuildSequence::markUnsentFields(const SequenceDraft &draft)
{
    // While disconnected, every caption goes back to its usual colour and loses its tooltip.
    const QList<SequenceField> unsent = m_link->isConnected()
        ? draft.unsentFields(m_link->store().eventText())
        : QList<SequenceField>();
    // Repeat marks both radio buttons, since either caption stands for the repeat value.
    const QList<QPair<SequenceField, QWidget *>> captions = {
        {SequenceField::StartDate, Label_TitreDate},  {SequenceField::StartTime, Label_TitreHeure},
        {SequenceField::Pulse, Label_FlashName},      {SequenceField::Period, Label_Period},
        {SequenceField::Repeat, RadioButton_Endless}, {SequenceField::Repeat, RadioButton_Repeat},
    };
    for (const auto &[field, caption] : captions) {
        const bool notSent = unsent.contains(field);
        SetTextColor(caption,
                     notSent ? kWarningRed
                             : QApplication::palette(caption).color(QPalette::WindowText));
        caption->setToolTip(notSent ? tr("Not sent: the device's sequence holds another value")
                                    : QString());
    }
}

void TForm_BuildSequence::clearPulseChoice()
{
    ComboBox_ImpulseFiles->setCurrentIndex(-1);
}

void TForm_BuildSequence::clearUploadNotice()
{
    m_notice->expire();
}

void TForm_BuildSequence::setClock(const Clock &clock)
{
    m_readout->setClock(clock);
}

void TForm_BuildSequence::ComboBox_FichiersEveChange()
{
    // SelectedEvent counts from 1, so no event chosen (-1) gives 0.
    SelectedEvent = ComboBox_FichiersEve->currentIndex() + 1;
    // With no event listed there is no text to read.
    const std::optional<QByteArray> text =
        m_link->store().eventTextAt(ComboBox_FichiersEve->currentIndex());
    if (!text)
        return;
    EventReading reading;
    try {
        // reading holds each value parsed before a failure; showReading puts in only the values
        // present.
        ParseEventText(*text, reading);
    } catch (...) {
        // What was read before the failing value is shown; the caller reports the error.
        showReading(reading);
        throw;
    }
    showReading(reading);
    (*reading.repeat == "0" ? RadioButton_Endless : RadioButton_Repeat)->setChecked(true);
}

void TForm_BuildSequence::showReading(const EventReading &reading)
{
    if (reading.date) {
        // A start of 0099-12-31 is refused and thrown to the caller rather than shown as
        // 0100-01-01.
        if (*reading.date < kFirstDate) {
            // The editor would silently move it to its first day, and Send upload that.
            throw LuxoraError(tr("The start date %1 is before the year 100")
                                  .arg(reading.date->toString(Qt::ISODate)));
        }
        ZVDatePicker_Sequence->setDate(*reading.date);
    }
    if (reading.time)
        ZVTimePicker_Sequence->setTime(*reading.time);
    // findText gives -1 for a pulse the device no longer lists, leaving no pulse chosen.
    if (reading.pulseName) {
        ComboBox_ImpulseFiles->setCurrentIndex(
            ComboBox_ImpulseFiles->findText(QString::fromUtf8(*reading.pulseName)));
    }
    if (reading.period)
        m_periodRule->setLoadedText(QString::fromUtf8(*reading.period));
    if (reading.repeat) {
        // Kept so that choosing Repeat again brings this count back after Endless set the field to
        // 0.
        LoadedRepeat = QString::fromUtf8(*reading.repeat);
        m_repeatRule->setLoadedText(LoadedRepeat);
    }
}

void TForm_BuildSequence::RadioButton_EndlessClick()
{
    // Endless is kept as a repeat count of 0, as an event read with 0 chooses Endless.
    if (RadioButton_Endless->isChecked())
        Edit_Repeat->setText(QStringLiteral("0"));
}

void TForm_BuildSequence::RadioButton_RepeatClick()
{
    // Only a 0 left by Endless is replaced; a count the operator typed stays.
    if (RadioButton_Repeat->isChecked() && Edit_Repeat->text() == QLatin1String("0"))
        m_repeatRule->setLoadedText(LoadedRepeat);
}

void TForm_BuildSequence::SpeedButton_SendClick()
{
    const QString caption = tr("Send");
    // Refused before any question if the link is busy or gone.
    if (!CheckIdle(this, *m_link, caption))
        return;
    const SequenceDraft toSend = draft();
    // A refusal means the draft cannot be sent at all, while a conflict below only asks.
    if (const QString refusal = toSend.sendRefusal(); !refusal.isEmpty()) {
        ShowWarning(this, caption, refusal + QLatin1Char(' ') + tr("Nothing was sent."));
        return;
    }
    if (const QString conflict = toSend.repeatConflict(); !conflict.isEmpty()
        && !AskYesNo(this, caption, conflict + QLatin1Char(' ') + tr("Send it anyway ?")))
        return;
    // The read-out, which holds the clock given by setClock, tells whether every firing has
    // passed.
    if (m_readout->allFiringsOver(toSend)
        && !AskYesNo(this, caption,
                     tr("Every firing of this sequence is already over. Send it anyway ?")))
        return;
    // The device may have gone, or an upload begun, while the question was open. What the
    // operator confirmed is what is sent.
    if (!CheckIdle(this, *m_link, caption))
        return;
    // The outcome carries an id for the notice to follow, or the link's refusal.
    const LinkOutcome sent = m_link->uploadEvent(toSend.eventText());
    if (sent)
        m_notice->showSending(sent.id);
    else
        ShowWarning(this, caption, sent.refusal);
}
