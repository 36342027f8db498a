#pragma once

#include "core/sequence/readout_html.h"
#include "core/sequence/sequence_clock.h"

#include <QObject>
#include <QString>

class DeviceLink;
class QTimer;
class TForm_BuildSequence;
struct SequenceReadout;
struct SequenceSettings;

// The sequence window's read-out: the sequence as set in its fields, against the clock and
// what the device holds, shown in its rich-text memo. It follows every change of the fields and
// of the device's listing, ticks with the clock, and never writes to the device.
class ReadoutView : public QObject
{
    Q_OBJECT
public:
    ReadoutView(TForm_BuildSequence *window, DeviceLink *link);

    void setClock(const Clock &clock);
    // Send of a sequence whose firings are all over asks first: false when the operator says No.
    bool confirmSend();
    // The fields set differ from the sequence the listed device holds.
    bool hasUnsentFields() const;
    // The fields set differ from this event text (one the device listed or answered).
    bool differsFrom(const QByteArray &eventText) const;

private:
    SequenceSettings settings() const;
    // The read-out's designed colours, readable on the memo's page in any theme.
    ReadoutColours colours() const;
    SequenceReadout readOut() const;
    void refresh();
    // The captions of the fields that differ from the device's sequence in the warning colour,
    // with a tip that says so; none while no listed device answers.
    void markUnsentFields();
    void tick();

    TForm_BuildSequence *m_window;
    DeviceLink *m_link;
    Clock m_clock = Clock::system();
    QTimer *m_tick;
    QString m_shownHtml;
};
