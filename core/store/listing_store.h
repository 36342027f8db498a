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
    QStringList pulseNames() const;
    // The store line of pulse entry k, or 0 when there is none.
    int pulseLine(int entry) const;
    // The text of pulse entry k; none when there is no such entry.
    [[nodiscard]] std::optional<QByteArray> pulseText(int entry) const;
    // The text of the device's sequence, empty when it holds none.
    QByteArray eventText() const;
    // Whether a line in use holds exactly this text.
    [[nodiscard]] bool holds(const QByteArray &text) const;

    // New: the line after the last one becomes the new pulse's; undone by takeBackLine.
    int reserveLine();
    void takeBackLine();
    // Puts a text into a line in use.
    void replace(int line, const QByteArray &text);
    // The sequence the device now holds, in place of the listed one.
    void setEventText(const QByteArray &text);
    // Removes a line in use, moving the later lines down and emptying the former last line.
    void remove(int line);

private:
    bool inUse(int line) const { return line >= 1 && line <= m_lineCount; }

    StoreLines m_lines;
    int m_lineCount = 0;
    int m_firstPulseLine = 0;
    int m_dropped = 0;
    // FirstPulseLine before the line reserved last, to take it back.
    int m_firstPulseLineBeforeReserve = 0;
};
