/*
 * Keeps the device's listing lines in a 1-based StoreLines array, with m_lineCount lines in use
 * and m_firstPulseLine marking where the pulse lines start, 0 when there are none. A listing is
 * loaded by clear, then append for each line, then compact. After that, the edit methods shift
 * lines so that events stay first and pulses stay contiguous. Entry lookups go through pulseLine,
 * which throws for an entry outside the store, while pulseText and eventTextAt answer none
 * instead.
 */
#include "core/store/listing_store.h"

#include "core/base/errors.h"
#include "core/protocol/text_kind.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QCoreApplication>
#include <QList>

namespace {
// Exists only to give tr the ListingStore translation context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ListingStore)
};
} // namespace

// Only the counters are reset; the old texts stay in m_lines, but every reader stops at
// m_lineCount.
void ListingStore::clear()
{
    m_lineCount = 0;
    m_firstPulseLine = 0;
    m_dropped = 0;
}

bool ListingStore::append(const QByteArray &text)
{
    // A line that is neither text (a late answer, noise) takes none of the device's places.
    if (!IsPulseLine(text) && !IsEventLine(text))
        return true;
    // Nothing is written beyond the store.
    if (isFull()) {
        // The line is counted in droppedLines, and false tells the caller that it was lost.
        ++m_dropped;
        return false;
    }
    m_lines[++m_lineCount] = text;
    return true;
}

void ListingStore::compact()
{
    QList<QByteArray> events;
    QList<QByteArray> pulses;
    // A listing of E1 P1 E2 P2 becomes E1 E2 P1 P2, with the first pulse line at 3.
    for (int line = 1; line <= m_lineCount; ++line) {
        if (IsPulseLine(m_lines[line]))
            pulses << m_lines[line];
        else if (IsEventLine(m_lines[line]))
            events << m_lines[line];
    }
    const QList<QByteArray> kept = events + pulses;
    // kept never exceeds m_lineCount; the lines freed behind it are blanked.
    for (int line = 1; line <= m_lineCount; ++line)
        m_lines[line] = line <= kept.size() ? kept[line - 1] : QByteArray();
    m_lineCount = int(kept.size());
    m_firstPulseLine = pulses.isEmpty() ? 0 : int(events.size()) + 1;
}

QStringList ListingStore::eventNames() const
{
    QStringList names;
    // Stops at the first line that is not an event, so only the leading events are named.
    for (int line = 1; line <= m_lineCount && IsEventLine(m_lines[line]); ++line)
        names << QString::fromUtf8(EventNameFromText(m_lines[line]));
    return names;
}

std::optional<QByteArray> ListingStore::eventTextAt(int entry) const
{
    // Event entry k sits at line k + 1 and must lie before the first pulse line.
    const int line = entry + 1;
    const bool isEvent = inUse(line) && (m_firstPulseLine == 0 || line < m_firstPulseLine)
        && IsEventLine(m_lines[line]);
    return isEvent ? std::optional<QByteArray>(m_lines[line]) : std::nullopt;
}

QStringList ListingStore::pulseNames() const
{
    QStringList names;
    // With m_firstPulseLine 0 the condition line >= 1 fails at once, so there are no names.
    for (int line = m_firstPulseLine; line >= 1 && line <= m_lineCount; ++line)
        names << QString::fromUtf8(PulseNameFromText(m_lines[line]));
    return names;
}

int ListingStore::pulseEntry(const QString &name) const
{
    // A text whose name cannot be read names no entry.
    return name.isEmpty() ? -1 : int(pulseNames().indexOf(name));
}

int ListingStore::pulseLine(int entry) const
{
    // The error message numbers entries from 1.
    if (entry < 0 || entry >= pulseCount())
        throw LuxoraError(Texts::tr("The store holds no pulse entry %1").arg(entry + 1));
    return m_firstPulseLine + entry;
}

std::optional<QByteArray> ListingStore::pulseText(int entry) const
{
    // Checks the range itself, so pulseLine never throws from here.
    if (entry < 0 || entry >= pulseCount())
        return std::nullopt;
    return m_lines[pulseLine(entry)];
}

QByteArray ListingStore::eventText() const
{
    return inUse(1) && IsEventLine(m_lines[1]) ? m_lines[1] : QByteArray();
}

int ListingStore::addPulse(const QByteArray &text)
{
    // Unlike append, a full store throws here instead of counting a drop.
    if (isFull())
        throw LuxoraError(Texts::tr("The store holds %1 texts already").arg(kCount));
    m_lines[++m_lineCount] = text;
    // The first pulse follows the events, so entry k stays line FirstPulseLine + k.
    if (m_firstPulseLine == 0)
        m_firstPulseLine = m_lineCount;
    return pulseCount() - 1;
}

void ListingStore::setPulseText(int entry, const QByteArray &text)
{
    m_lines[pulseLine(entry)] = text;
}

void ListingStore::setEventText(const QByteArray &text)
{
    // An existing sequence is replaced in place, and no line moves.
    if (!eventText().isEmpty()) {
        m_lines[1] = text;
        return;
    }
    // A full store leaves the new sequence out without any error.
    if (isFull())
        return;
    // The device holds a sequence now: it goes before the pulse lines.
    for (int line = ++m_lineCount; line > 1; --line)
        m_lines[line] = m_lines[line - 1];
    m_lines[1] = text;
    if (m_firstPulseLine != 0)
        ++m_firstPulseLine;
}

void ListingStore::removePulse(int entry)
{
    // pulseLine throws for a bad entry before anything moves; the later lines then shift up by
    // one.
    for (int later = pulseLine(entry); later < m_lineCount; ++later)
        m_lines[later] = m_lines[later + 1];
    m_lines[m_lineCount] = QByteArray();
    --m_lineCount;
    // With the last pulse gone there is no first pulse line, and a new pulse takes the next.
    if (m_firstPulseLine > m_lineCount)
        m_firstPulseLine = 0;
}

bool ListingStore::holds(const QByteArray &text) const
{
    // Exact byte comparison over event and pulse lines alike.
    for (int line = 1; line <= m_lineCount; ++line) {
        if (m_lines[line] == text)
            return true;
    }
    return false;
}
