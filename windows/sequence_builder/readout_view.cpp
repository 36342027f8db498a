#include "windows/sequence_builder/readout_view.h"

#include "core/sequence/readout_html.h"
#include "core/sequence/sequence_readout.h"
#include "core/store/listed_pulse.h"
#include "link/device_link.h"
#include "ui/error_report.h"
#include "ui/message_boxes.h"
#include "ui/night_vision.h"
#include "ui/palette_change.h"
#include "ui/window_style.h"
#include "windows/sequence_builder/build_sequence.h"
#include "windows/sequence_builder/planning_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>

namespace {
constexpr int kSecondMs = 1000;

// Where a place in the old text is in the new one: with as many lines, at the same line and
// column (the clock's tick changes words within lines); otherwise before the first change, or
// as far from the end after the last one.
int placeAfterChange(const QString &before, const QString &after, int place)
{
    place = qBound(0, place, int(before.size()));
    const QStringList oldLines = before.split(QLatin1Char('\n'));
    const QStringList newLines = after.split(QLatin1Char('\n'));
    if (oldLines.size() == newLines.size()) {
        int line = 0;
        int lineStart = 0;
        while (line + 1 < oldLines.size() && place > lineStart + oldLines[line].size()) {
            lineStart += int(oldLines[line].size()) + 1;
            ++line;
        }
        int newStart = 0;
        for (int i = 0; i < line; ++i)
            newStart += int(newLines[i].size()) + 1;
        return newStart + qMin(place - lineStart, int(newLines[line].size()));
    }
    int same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same])
        ++same;
    if (place <= same)
        return place;
    const int fromEnd = int(before.size()) - place;
    int sameAtEnd = 0;
    while (sameAtEnd < before.size() - same && sameAtEnd < after.size() - same
           && before[before.size() - 1 - sameAtEnd] == after[after.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    return fromEnd <= sameAtEnd ? int(after.size()) - fromEnd : same;
}
} // namespace

ReadoutView::ReadoutView(TForm_BuildSequence *window, DeviceLink *link)
    : QObject(window)
    , m_window(window)
    , m_link(link)
    , m_tick(new QTimer(this))
{
    window->RichMemo_Events->setReadOnly(true);
    m_tick->setObjectName(QStringLiteral("Timer_Readout"));
    m_tick->setTimerType(Qt::PreciseTimer);

    const auto refreshed = Guarded([this] { refresh(); });
    connect(window->ZVDatePicker_Sequence, &QDateEdit::dateChanged, this, refreshed);
    connect(window->ZVTimePicker_Sequence, &QTimeEdit::timeChanged, this, refreshed);
    connect(window->ComboBox_ImpulseFiles, &QComboBox::currentTextChanged, this, refreshed);
    connect(window->Edit_Period, &QLineEdit::textChanged, this, refreshed);
    connect(window->Edit_Repeat, &QLineEdit::textChanged, this, refreshed);
    connect(window->RadioButton_Endless, &QRadioButton::toggled, this, refreshed);
    // The pulse window's New, Rename and Delete change the device's pulses as well.
    QAbstractItemModel *const pulses = link->pulseNames();
    connect(pulses, &QAbstractItemModel::rowsInserted, this, refreshed);
    connect(pulses, &QAbstractItemModel::rowsRemoved, this, refreshed);
    connect(pulses, &QAbstractItemModel::dataChanged, this, refreshed);
    connect(pulses, &QAbstractItemModel::modelReset, this, refreshed);
    connect(window->GroupBox_Planning, &PlanningBox::changed, this, refreshed);
    connect(link, &DeviceLink::stateChanged, this, refreshed);
    connect(link, &DeviceLink::listingEnded, this, refreshed);
    connect(link, &DeviceLink::uploadAnswered, this, refreshed);
    connect(m_tick, &QTimer::timeout, this, Guarded([this] { tick(); }));
    WhenPaletteChanges(window->RichMemo_Events, refreshed);
    tick();
}

void ReadoutView::setClock(const Clock &clock)
{
    m_clock = clock;
    tick();
}

bool ReadoutView::confirmSend()
{
    if (!readOut().allFiringsOver)
        return true;
    return AskYesNo(m_window, tr("Send"),
                    tr("Every firing of this sequence is already over. Send it "
                       "anyway ?"));
}

SequenceSettings ReadoutView::settings() const
{
    SequenceSettings settings;
    settings.startUtc = QDateTime(m_window->ZVDatePicker_Sequence->date(),
                                  m_window->ZVTimePicker_Sequence->time(), Qt::UTC);
    settings.pulseName = m_window->ComboBox_ImpulseFiles->currentText();
    settings.pulseLengthMs = ListedPulseLength(m_link->store(), settings.pulseName);
    settings.period = m_window->Edit_Period->text();
    settings.repeat = m_window->Edit_Repeat->text();
    settings.keepDark = m_window->GroupBox_Planning->keepDark();
    settings.exposureMs = m_window->GroupBox_Planning->exposureMs();
    return settings;
}

SequenceReadout ReadoutView::readOut() const
{
    const DeviceHolding device {m_link->isConnected(), m_link->store().eventText(),
                                m_link->pulseNames()->stringList()};
    return ReadOutSequence(settings(), device, m_clock.nowUtc(), m_clock.localZone());
}

bool ReadoutView::hasUnsentFields() const
{
    return m_link->isConnected()
        && !UnsentSequenceFields(settings(), m_link->store().eventText()).isEmpty();
}

bool ReadoutView::differsFrom(const QByteArray &eventText) const
{
    return !UnsentSequenceFields(settings(), eventText).isEmpty();
}

void ReadoutView::markUnsentFields()
{
    const QList<SequenceField> unsent = m_link->isConnected()
        ? UnsentSequenceFields(settings(), m_link->store().eventText())
        : QList<SequenceField>();
    const QList<QPair<SequenceField, QWidget *>> captions = {
        {SequenceField::StartDate, m_window->Label_TitreDate},
        {SequenceField::StartTime, m_window->Label_TitreHeure},
        {SequenceField::Pulse, m_window->Label_FlashName},
        {SequenceField::Period, m_window->Label_Period},
        {SequenceField::Repeat, m_window->RadioButton_Endless},
        {SequenceField::Repeat, m_window->RadioButton_Repeat},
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

ReadoutColours ReadoutView::colours() const
{
    const QPalette palette = QApplication::palette(m_window->RichMemo_Events);
    const QColor page = palette.color(QPalette::Base);
    const auto shown = [&](const QString &designed) {
        return ShownTextColour(QColor(designed), page, palette).name();
    };
    const ReadoutColours designed;
    return {shown(designed.title), shown(designed.text), shown(designed.warning),
            shown(designed.fine)};
}

// Only a changed read-out is set, and the operator's scroll position and selection are kept,
// so that the memo does not flicker or jump back to its top every second and the firing times
// can be selected and copied.
void ReadoutView::refresh()
{
    markUnsentFields();
    const QString html = ReadoutHtml(readOut(), colours());
    if (html == m_shownHtml)
        return;
    m_shownHtml = html;
    QTextEdit *const memo = m_window->RichMemo_Events;
    const int vertical = memo->verticalScrollBar()->value();
    const int horizontal = memo->horizontalScrollBar()->value();
    const QString before = memo->toPlainText();
    const int anchor = memo->textCursor().anchor();
    const int position = memo->textCursor().position();
    memo->setHtml(html);
    const QString after = memo->toPlainText();
    QTextCursor kept(memo->document());
    kept.setPosition(placeAfterChange(before, after, anchor));
    kept.setPosition(placeAfterChange(before, after, position), QTextCursor::KeepAnchor);
    memo->setTextCursor(kept);
    memo->verticalScrollBar()->setValue(vertical);
    memo->horizontalScrollBar()->setValue(horizontal);
}

void ReadoutView::tick()
{
    refresh();
    // Just after the clock's next second, so that the clock line turns with it.
    m_tick->start(kSecondMs - m_clock.nowUtc().time().msec());
}
