/*
 * Turns a sequence draft, the device's holding and the current clock into the lines and warnings
 * of one read-out, section by section. ReadOutSequence builds a ReadoutBuilder, which reads the
 * period and repeat texts once in its constructor and then fills a single SequenceReadout in a
 * fixed order: clock, settings, field warnings, firing list, past start, planning, device
 * comparison. The firing list, past-start and planning steps share one optional FiringSchedule. It
 * is absent when the period or repeat cannot give firings, and each of those steps then writes its
 * own no-firing line instead.
 */
#include "core/sequence/sequence_readout.h"

#include "core/base/errors.h"
#include "core/sequence/event_text.h"
#include "core/sequence/firing_schedule.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace {

// How many firings the list shows, counted from the next one; a finite schedule that ends sooner
// shows fewer.
constexpr int kFiringsShown = 5;

// The date fields hold four-digit years.
qint64 lastSecond()
{
    // Computed once: 9999-12-31 23:59:59 UTC in seconds. Any later second is written as a phrase,
    // because a date beyond it would need more than four year digits.
    static const qint64 last =
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch();
    return last;
}

// Seconds are cut to whole minutes: -16200 gives 270 minutes, 4 h 30 min, written UTC-04:30, and
// 3600 gives UTC+01:00.
QString offsetText(int seconds)
{
    if (seconds == 0)
        return QStringLiteral("UTC");
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(QLatin1Char(seconds < 0 ? '-' : '+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// As the read-out names a field that differs from the device's sequence.
QString fieldName(SequenceField field)
{
    // Every enumerator returns from the switch; the empty string below is reached only by a value
    // outside them.
    switch (field) {
    case SequenceField::StartDate:
        return QCoreApplication::translate("SequenceReadout", "the start date");
    case SequenceField::StartTime:
        return QCoreApplication::translate("SequenceReadout", "the start time");
    case SequenceField::Pulse:
        return QCoreApplication::translate("SequenceReadout", "the pulse");
    case SequenceField::Period:
        return QCoreApplication::translate("SequenceReadout", "the period");
    case SequenceField::Repeat:
        return QCoreApplication::translate("SequenceReadout", "the repeat");
    }
    return {};
}

// ISO 8601, the same on every computer: 2027-06-05 16:38:42.
QString dateTimeText(const QDateTime &dateTime)
{
    // Writes the date and time as the QDateTime holds them, so callers convert to UTC or to the
    // local zone before calling.
    return dateTime.date().toString(Qt::ISODate) + QLatin1Char(' ')
        + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

// Keeps references to the draft and the device, so both must outlive build(). Every add step
// appends to m_readout, and build() returns a copy of it.
class ReadoutBuilder
{
    // Same translation context as fieldName, so every tr string here shares the SequenceReadout
    // context.
    Q_DECLARE_TR_FUNCTIONS(SequenceReadout)

public:
    // Now and start are reduced to whole seconds here, so every later comparison and wait is in
    // whole seconds.
    ReadoutBuilder(const SequenceDraft &draft, const DeviceHolding &device, const QDateTime &nowUtc,
                   const QTimeZone &localZone)
        : m_draft(draft)
        , m_device(device)
        , m_nowSeconds(nowUtc.toSecsSinceEpoch())
        , m_startSeconds(draft.startUtc().toSecsSinceEpoch())
        , m_zone(localZone)
        , m_period(ReadWholeNumber(draft.period))
        , m_repeat(ReadWholeNumber(draft.repeat))
        , m_repeatConflict(draft.repeatConflict())
        , m_endless(draft.endless())
    {
    }

    SequenceReadout build()
    {
        // This order sets the order of the warnings: field problems first, then the past start,
        // the dark moment and the device comparison last.
        addClock();
        addSettings();
        addFieldWarnings();
        // Computed once and passed to the three steps that need it.
        const std::optional<FiringSchedule> firings = schedule();
        addFirings(firings);
        addPastStart(firings);
        addPlanning(firings);
        addDeviceComparison();
        return m_readout;
    }

private:
    // "9 s", "1 min 50 s", "1 d 09 h 00 min 00 s".
    static QString durationText(qint64 seconds)
    {
        // 118 s gives parts {0, 0, 1, 58} and the text "1 min 58 s"; 118800 s gives "1 d 09 h 00
        // min 00 s".
        const qint64 parts[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                                seconds % 60};
        const char *const units[] = {QT_TR_NOOP("d"), QT_TR_NOOP("h"), QT_TR_NOOP("min"),
                                     QT_TR_NOOP("s")};
        QStringList words;
        for (int i = 0; i < 4; ++i) {
            // Leading zero parts are skipped, but seconds are never skipped (i < 3), so 0 gives "0
            // s".
            if (words.isEmpty() && parts[i] == 0 && i < 3)
                continue;
            // Only the first part written is unpadded; every later part has two digits.
            const QString number = words.isEmpty()
                ? QString::number(parts[i])
                : QStringLiteral("%1").arg(parts[i], 2, 10, QLatin1Char('0'));
            words << number + QLatin1Char(' ') + tr(units[i]);
        }
        return words.join(QLatin1Char(' '));
    }

    // "a", "a and b", "a, b and c".
    static QString enumeration(QStringList items)
    {
        // Callers pass at least one item, since takeLast needs one. For {a, b, c}, last is c and
        // the rest joins to "a, b", giving "a, b and c".
        const QString last = items.takeLast();
        return items.isEmpty() ? last : tr("%1 and %2").arg(items.join(QStringLiteral(", ")), last);
    }

    // The count is cast to int only to choose the plural form.
    static QString firingsText(qint64 count) { return tr("%n firing(s)", nullptr, int(count)); }

    QString utcText(qint64 seconds) const
    {
        if (seconds > lastSecond())
            return tr("after the year 9999");
        return dateTimeText(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC))
            + QStringLiteral(" UTC");
    }

    // A zone the computer cannot give (no zone data, an unknown name) leaves UTC, and says so.
    QString localText(qint64 seconds) const
    {
        // Falls back to UTC with a note when the zone is invalid or the second lies beyond year
        // 9999.
        if (!m_zone.isValid() || seconds > lastSecond())
            return utcText(seconds) + tr(" (the computer's time zone cannot be used)");
        const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toTimeZone(m_zone);
        return dateTimeText(local) + QStringLiteral(" (") + offsetText(local.offsetFromUtc())
            + QLatin1Char(')');
    }

    // A firing in UTC with the local time beside it.
    QString firingTimeText(qint64 seconds) const
    {
        // Same fallback as localText but with no note, so each firing line stays short.
        if (!m_zone.isValid() || seconds > lastSecond())
            return utcText(seconds);
        const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toTimeZone(m_zone);
        return utcText(seconds)
            + tr(", local %1 (%2)").arg(dateTimeText(local), offsetText(local.offsetFromUtc()));
    }

    // Each call adds one warning line, in call order.
    void warn(const QString &line) { m_readout.warnings << line; }

    void addClock()
    {
        // Now is shown both ways, and the third line says that the device does not fire by this
        // computer's clock.
        m_readout.clock << tr("Computer clock: ") + utcText(m_nowSeconds)
                        << tr("Local time: ") + localText(m_nowSeconds)
                        << tr("The device fires by its own GPS time, not by this "
                              "clock.");
    }

    void addSettings()
    {
        QStringList &lines = m_readout.sequence;
        lines << tr("Start: ") + utcText(m_startSeconds)
              << tr("Start, local time: ") + localText(m_startSeconds);
        // The pulse length appears only when the device listing gave one for this pulse.
        if (m_draft.pulseName.isEmpty())
            lines << tr("Pulse: none chosen");
        else if (m_device.pulseLengthMs)
            lines << tr("Pulse: %1, %2 ms")
                         .arg(m_draft.pulseName, QString::number(*m_device.pulseLengthMs));
        else
            lines << tr("Pulse: ") + m_draft.pulseName;
        // A readable period is written as "N s", an empty one as "empty", and unreadable text in
        // quotes.
        lines << tr("Period: ")
                + fieldText(m_period, m_draft.period, tr("%1 s").arg(m_period.value));
        // What the device will run, read from the text; a button saying otherwise is warned of.
        lines << tr("Repeat: ")
                + (m_endless ? tr("endless cycle")
                             : fieldText(m_repeat, m_draft.repeat, firingsText(m_repeat.value)));
    }

    // For an Unreadable reading, the raw text is shown in quotes, for example Period: "1.5".
    static QString fieldText(const WholeNumberReading &reading, const QString &text,
                             const QString &number)
    {
        switch (reading.kind) {
        case WholeNumberReading::Empty:
            return tr("empty");
        case WholeNumberReading::Number:
            return number;
        case WholeNumberReading::Unreadable:
            break;
        }
        return QLatin1Char('"') + text + QLatin1Char('"');
    }

    void addFieldWarnings()
    {
        // Without a listed device, the pulse-name check below is skipped as well.
        if (!m_device.listed)
            warn(tr("The device is not connected: its pulses and its sequence are "
                    "not checked."));
        // An empty pulse name is always warned of; a missing pulse only when the device's names
        // are known.
        if (m_draft.pulseName.isEmpty())
            warn(tr("No pulse chosen."));
        else if (m_device.listed && !m_device.pulseNames.contains(m_draft.pulseName))
            warn(tr("The pulse %1 is not on the device.").arg(m_draft.pulseName));

        // Checked from the outside in: empty, then unreadable, then a readable 0. Only one period
        // warning is given.
        if (m_period.kind == WholeNumberReading::Empty)
            warn(tr("The period is empty: nothing fires."));
        else if (m_period.kind == WholeNumberReading::Unreadable)
            warn(tr("The period \"%1\" cannot be read as whole seconds.").arg(m_draft.period));
        else if (m_period.value == 0)
            warn(tr("The period is 0 s: nothing fires."));

        // The draft supplies this text when the radio buttons and the repeat text disagree; it is
        // shown as given.
        if (!m_repeatConflict.isEmpty())
            warn(m_repeatConflict);
        // In the endless cycle the repeat is shown as "endless cycle" and its text is not checked.
        if (!m_endless)
            addRepeatWarning();
    }

    void addRepeatWarning()
    {
        if (m_repeat.kind == WholeNumberReading::Empty)
            warn(tr("The repeat count is empty: nothing fires."));
        else if (m_repeat.kind == WholeNumberReading::Unreadable)
            warn(tr("The repeat count \"%1\" cannot be read.").arg(m_draft.repeat));
        else if (m_repeat.value == 0)
            warn(tr("The repeat count %1 is zero: nothing fires.").arg(m_draft.repeat));
    }

    // No schedule when the period is not a positive whole number or, outside the endless cycle,
    // when the repeat is not. An endless schedule has no count.
    std::optional<FiringSchedule> schedule() const
    {
        if (m_period.kind != WholeNumberReading::Number || m_period.value < 1)
            return std::nullopt;
        if (m_endless)
            return FiringSchedule(m_startSeconds, m_period.value, std::nullopt);
        if (m_repeat.kind != WholeNumberReading::Number || m_repeat.value < 1)
            return std::nullopt;
        return FiringSchedule(m_startSeconds, m_period.value, m_repeat.value);
    }

    void addFirings(const std::optional<FiringSchedule> &schedule)
    {
        QStringList &lines = m_readout.firings;
        if (!schedule) {
            lines << tr("No firing list (see the checks).");
            return;
        }
        // The count is absent for an endless schedule. next is the index of the first firing not
        // yet passed at now.
        const std::optional<qint64> count = schedule->count();
        const std::optional<qint64> next = schedule->nextFiring(m_nowSeconds);
        if (next) {
            // The wait is in whole seconds; a firing due at this very second is shown as "now".
            const qint64 wait = schedule->firingTime(*next) - m_nowSeconds;
            lines << tr("Next firing: #%1 %2")
                         .arg(*next + 1)
                         .arg(wait == 0 ? tr("now") : tr("in ") + durationText(wait));
            // With next = 2 and count = 4, firings #3 and #4 are listed; endless with next = 2
            // lists #3 to #7.
            const qint64 end =
                count ? std::min(*next + kFiringsShown, *count) : *next + kFiringsShown;
            for (qint64 firing = *next; firing < end; ++firing)
                lines << QStringLiteral("#%1 %2")
                             .arg(firing + 1)
                             .arg(firingTimeText(schedule->firingTime(firing)));
        } else {
            lines << tr("No firing to come.");
        }
        // Only a finite schedule has a last firing. Its index is count - 1 and it is shown as
        // #count.
        if (count) {
            lines << tr("Last firing: #%1 %2")
                         .arg(*count)
                         .arg(firingTimeText(schedule->firingTime(*count - 1)))
                  << tr("Span: %1 from the first firing to the last")
                         .arg(durationText(schedule->span()));
        }
        // True only for a finite schedule with no firing still to come.
        m_readout.allFiringsOver = count && !next;
    }

    void addPastStart(const std::optional<FiringSchedule> &schedule)
    {
        // A start now or later gives no warning.
        if (m_startSeconds >= m_nowSeconds)
            return;
        // Without a schedule, nothing can be counted, so only the fact is stated.
        if (!schedule) {
            warn(tr("The start is in the past."));
            return;
        }
        // No count means the endless cycle.
        if (!schedule->count()) {
            // Endless: the firings over are counted from the start, the list goes on from now.
            const qint64 over = schedule->nextFiring(m_nowSeconds).value_or(0);
            // Counted from a start centuries ago they pass what an int holds: the number is
            // written whole, the count only chooses the plural form.
            const int form = int(std::min<qint64>(over, std::numeric_limits<int>::max()));
            warn(tr("The start is in the past: %1 firing(s) over; the list starts at the next "
                    "one, #%2.",
                    nullptr, form)
                     .arg(over)
                     .arg(over + 1));
            return;
        }
        // For a finite schedule, next again counts the firings over. With count 10 and next 3 the
        // text is "3 of 10 firing(s) over".
        const qint64 count = *schedule->count();
        if (const std::optional<qint64> next = schedule->nextFiring(m_nowSeconds))
            warn(tr("The start is in the past: %n of %1 firing(s) over.", nullptr, int(*next))
                     .arg(count));
        else if (count == 1)
            warn(tr("The start is in the past and its one firing is over."));
        else
            warn(tr("The start is in the past and all %1 firings are over.").arg(count));
    }

    void addPlanning(const std::optional<FiringSchedule> &schedule)
    {
        // Only a draft with a dark moment gets these lines; the margin is shown in whole seconds.
        if (const std::optional<DarkMoment> &dark = m_draft.keepDark) {
            const QString moment = tr("%1 \u00b1 %2 s")
                                       .arg(utcText(dark->utc.toSecsSinceEpoch()))
                                       .arg(dark->marginSeconds);
            m_readout.planning << tr("Keep dark: ") + moment;
            // The pulse length is 0 ms when the device did not give one. Without a schedule, the
            // empty result leads to "No firing falls within it".
            const FiringsInDark within = schedule
                ? FiringsWithin(*schedule, *dark, m_device.pulseLengthMs.value_or(0))
                : FiringsInDark {};
            // Warns with the first firing inside the dark moment, as a 1-based number, and the
            // total count inside it.
            if (within.first)
                warn(tr("Firing #%1 at %2 falls within the moment kept dark (%3); %4 in all.")
                         .arg(*within.first + 1)
                         .arg(utcText(schedule->firingTime(*within.first)), moment)
                         .arg(within.count));
            else
                m_readout.planning << tr("No firing falls within it.");
        }
        // Exposure advice is added only when the draft holds an exposure time.
        if (m_draft.exposureMs)
            m_readout.planning << PulseAdvice(*m_draft.exposureMs);
    }

    void addDeviceComparison()
    {
        // With no listed device there is nothing to compare, and addFieldWarnings has already said
        // so.
        if (!m_device.listed)
            return;
        // An empty event text means the device holds no sequence.
        if (m_device.eventText.isEmpty()) {
            warn(tr("Not sent yet: the device holds no sequence."));
            return;
        }
        // The listed text is parsed only to check that it can be read; the comparison itself goes
        // through unsentFields with the raw text.
        EventReading held;
        try {
            ParseEventText(m_device.eventText, held);
        } catch (const LuxoraError &error) {
            // One line, whatever line ends the unreadable text holds.
            warn(tr("The sequence listed by the device cannot be read: %1.")
                     .arg(error.message().simplified()));
            return;
        }
        QStringList differences;
        // Each differing field is named in the same order in which unsentFields gives them.
        for (const SequenceField field : m_draft.unsentFields(m_device.eventText))
            differences << fieldName(field);
        // A match goes into the sequence section rather than the warnings.
        if (differences.isEmpty())
            m_readout.sequence << tr("Device: holds this sequence");
        else
            warn(tr("Not sent yet: the device's sequence differs in %1.")
                     .arg(enumeration(differences)));
    }

    const SequenceDraft &m_draft;
    const DeviceHolding &m_device;
    qint64 m_nowSeconds;
    qint64 m_startSeconds;
    QTimeZone m_zone;
    WholeNumberReading m_period;
    WholeNumberReading m_repeat;
    QString m_repeatConflict;
    bool m_endless;
    SequenceReadout m_readout;
};

} // namespace

// A fresh builder for each call, so no state carries over from one read-out to the next.
SequenceReadout ReadOutSequence(const SequenceDraft &draft, const DeviceHolding &device,
                                const QDateTime &nowUtc, const QTimeZone &localZone)
{
    return ReadoutBuilder(draft, device, nowUtc, localZone).build();
}
