#include "windows/sequence_builder/readout_view.h"

#include "core/sequence/readout_html.h"
#include "core/sequence/sequence_readout.h"
#include "core/store/listed_pulse.h"
#include "link/device_link.h"
#include "ui/error_report.h"
#include "ui/night_vision.h"
#include "ui/palette_change.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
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

ReadoutView::ReadoutView(QTextEdit *memo, DeviceLink *link)
    : QObject(memo)
    , m_memo(memo)
    , m_link(link)
    , m_tick(new QTimer(this))
{
    m_memo->setReadOnly(true);
    m_tick->setObjectName(QStringLiteral("Timer_Readout"));
    m_tick->setTimerType(Qt::PreciseTimer);
    connect(m_tick, &QTimer::timeout, this, Guarded([this] { tick(); }));
    WhenPaletteChanges(m_memo, Guarded([this] { refresh(); }));
    // The first read-out waits for the window's first draft.
    m_tick->start(kSecondMs - m_clock.nowUtc().time().msec());
}

void ReadoutView::setClock(const Clock &clock)
{
    m_clock = clock;
    tick();
}

void ReadoutView::show(const SequenceDraft &draft)
{
    m_draft = draft;
    refresh();
}

bool ReadoutView::allFiringsOver(const SequenceDraft &draft) const
{
    return readOut(draft).allFiringsOver;
}

SequenceReadout ReadoutView::readOut(const SequenceDraft &draft) const
{
    const ListingStore &store = m_link->store();
    const DeviceHolding device {m_link->isConnected(), store.eventText(), store.pulseNames(),
                                ListedPulseLength(store, draft.pulseName)};
    return ReadOutSequence(draft, device, m_clock.nowUtc(), m_clock.localZone());
}

ReadoutColours ReadoutView::colours() const
{
    const QPalette palette = QApplication::palette(m_memo);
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
    const QString html = ReadoutHtml(readOut(m_draft), colours());
    if (html == m_shownHtml)
        return;
    m_shownHtml = html;
    const int vertical = m_memo->verticalScrollBar()->value();
    const int horizontal = m_memo->horizontalScrollBar()->value();
    const QString before = m_memo->toPlainText();
    const int anchor = m_memo->textCursor().anchor();
    const int position = m_memo->textCursor().position();
    m_memo->setHtml(html);
    const QString after = m_memo->toPlainText();
    QTextCursor kept(m_memo->document());
    kept.setPosition(placeAfterChange(before, after, anchor));
    kept.setPosition(placeAfterChange(before, after, position), QTextCursor::KeepAnchor);
    m_memo->setTextCursor(kept);
    m_memo->verticalScrollBar()->setValue(vertical);
    m_memo->horizontalScrollBar()->setValue(horizontal);
}

void ReadoutView::tick()
{
    refresh();
    // Just after the clock's next second, so that the clock line turns with it.
    m_tick->start(kSecondMs - m_clock.nowUtc().time().msec());
}
