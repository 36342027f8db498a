#pragma once

#include "core/sequence/readout_html.h"
#include "core/sequence/sequence_clock.h"
#include "core/sequence/sequence_draft.h"

#include <QObject>
#include <QString>

class DeviceLink;
class QTextEdit;
class QTimer;
struct SequenceReadout;

// The sequence window's read-out: the draft it is shown, against the clock and what the device
// holds, written in a rich-text memo. It ticks with the clock and never writes to the device.
class ReadoutView : public QObject
{
    Q_OBJECT
public:
    ReadoutView(QTextEdit *memo, DeviceLink *link);

    void setClock(const Clock &clock);
    // The sequence to read out, until the next one.
    void show(const SequenceDraft &draft);
    // A count of firings, every one of them over by the clock.
    [[nodiscard]] bool allFiringsOver(const SequenceDraft &draft) const;

private:
    [[nodiscard]] SequenceReadout readOut(const SequenceDraft &draft) const;
    // The read-out's designed colours, readable on the memo's page in any theme.
    [[nodiscard]] ReadoutColours colours() const;
    void refresh();
    void tick();

    QTextEdit *m_memo;
    DeviceLink *m_link;
    Clock m_clock = Clock::system();
    QTimer *m_tick;
    SequenceDraft m_draft;
    QString m_shownHtml;
};
