#pragma once

#include "core/store/store_lines.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// The program's copy of what the device holds: the texts of its listing, the event lines first
// and the pulse lines after them without a gap, so that pulse entry k is line
// FirstPulseLine + k and event entry k is line k + 1. Every change goes through these methods.
class ListingStore
{
public:
    static constexpr int kCount = StoreLines::kCount;

    const StoreLines &ReceivedLines() const { return m_lines; }
    int LineCount() const { return m_lineCount; }
    // 0 when the store holds no pulse line.
    int FirstPulseLine() const { return m_firstPulseLine; }
    bool isFull() const { return m_lineCount >= kCount; }

    // A new listing begins.
    void clear();
    // One listing line; false, and the line counted as dropped, when the store is full. A line
    // that is neither a pulse nor an event text is left out.
    bool append(const QByteArray &text);
    int droppedLines() const { return m_dropped; }
    // At the end of the listing: the event lines first, then the pulse lines, each in listing
    // order; lines that are neither leave the store.
    void compact();

    QStringList eventNames() const;
    // The text of event entry k; none when there is no such entry.
    [[nodiscard]] std::optional<QByteArray> eventTextAt(int entry) const;
    // The pulses by entry, 0 to pulseCount() - 1, in the device's order.
    int pulseCount() const
    {
        return m_firstPulseLine == 0 ? 0 : m_lineCount - m_firstPulseLine + 1;
    }
    QStringList pulseNames() const;
    // The entry of the pulse of that name; -1 when the store holds none.
    [[nodiscard]] int pulseEntry(const QString &name) const;
    // The text of pulse entry k; none when there is no such entry.
    [[nodiscard]] std::optional<QByteArray> pulseText(int entry) const;
    // The text of the device's sequence, empty when it holds none.
    QByteArray eventText() const;
    // Whether a line in use holds exactly this text.
    [[nodiscard]] bool holds(const QByteArray &text) const;

    // The device took a new pulse: it becomes the last entry, whose number is returned.
    int addPulse(const QByteArray &text);
    // The device holds this text for the entry now; a renamed pulse's text carries its new name.
    void setPulseText(int entry, const QByteArray &text);
    // The device erased the pulse: the later entries move up.
    void removePulse(int entry);
    // The sequence the device now holds, in place of the listed one.
    void setEventText(const QByteArray &text);

private:
    bool inUse(int line) const { return line >= 1 && line <= m_lineCount; }
    // The store line of pulse entry k; throws when there is none.
    int pulseLine(int entry) const;

    StoreLines m_lines;
    int m_lineCount = 0;
    int m_firstPulseLine = 0;
    int m_dropped = 0;
};
