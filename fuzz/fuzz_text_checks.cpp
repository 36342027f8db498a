// Any bytes from a file: the gate names a problem with its line, or passes a text that the
// device listing's readers take in exactly, so that it is composed back byte for byte.
#include "core/base/errors.h"
#include "core/base/text_helpers.h"
#include "core/files/text_checks.h"
#include "core/protocol/text_kind.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QLocale>

#include <cstdint>
#include <cstdlib>

namespace {

// Aborting on a false condition makes libFuzzer keep the input that caused it.
void check(bool condition)
{
    if (!condition)
        abort();
}

// Every problem text the gate gives must begin with "line " or "is "; any other wording aborts the
// run.
void checkProblem(const QString &problem)
{
    check(problem.startsWith(QLatin1String("line ")) || problem.startsWith(QLatin1String("is ")));
}

// A pulse text that passes the gate must fit kMaxTextFileBytes, be a pulse line, hold no '%',
// parse to a duration from 1 to kMaxPulseDuration, and rebuild byte for byte.
void checkPulse(const QByteArray &text)
{
    const QString problem = PulseTextProblem(text);
    if (!problem.isEmpty()) {
        checkProblem(problem);
        return;
    }
    check(text.size() <= kMaxTextFileBytes && IsPulseLine(text) && !text.contains('%'));
    PulseReading reading;
    ParsePulseText(text, reading);
    check(reading.duration >= 1 && reading.duration <= kMaxPulseDuration);
    // Each sample is rebuilt as three ThreeDigits fields joined by ';' and ended by CR LF, in red,
    // green, blue order.
    QByteArray samples;
    for (int i = 0; i < reading.duration; ++i) {
        samples += ThreeDigits(reading.red[i]).toLatin1() + ';'
            + ThreeDigits(reading.green[i]).toLatin1() + ';'
            + ThreeDigits(reading.blue[i]).toLatin1() + "\r\n";
    }
    // An empty type name leaves no line between the type tags, so the rebuilt text carries
    // "<type>\r\n</type>".
    const QByteArray type = reading.typeName.isEmpty() ? QByteArray() : reading.typeName + "\r\n";
    // The duration and maximum level are rebuilt from durationText and maxLevelText as they were
    // read, not from the numbers, so the comparison is with the exact spelling in the input.
    const QByteArray rebuilt = "<impulse>\r\n" + PulseNameFromText(text) + ".imp\r\n<duration>\r\n"
        + reading.durationText + "\r\n</duration>\r\n<maxlevel>\r\n" + reading.maxLevelText
        + "\r\n</maxlevel>\r\n<type>\r\n" + type + "</type>\r\n<wave>\r\n" + samples
        + "</wave>\r\n</impulse>";
    check(rebuilt == text);
}

// An event text the gate passes must meet the same size, line and '%' rules and must compose back
// exactly.
void checkEvent(const QByteArray &text)
{
    const QString problem = EventTextProblem(text);
    if (!problem.isEmpty()) {
        checkProblem(problem);
        return;
    }
    check(text.size() <= kMaxTextFileBytes && IsEventLine(text) && !text.contains('%'));
    EventReading reading;
    ParseEventText(text, reading);
    // All five optionals are dereferenced, so a passed text that leaves any field unset ends the
    // run.
    check(ComposeEventText(EventNameFromText(text), *reading.date, *reading.time,
                           *reading.pulseName, *reading.period, *reading.repeat)
          == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static initialiser sets the C locale once, on the first input, so formatting that reads
    // the default QLocale behaves the same on every host.
    static const bool localeSet = [] {
        QLocale::setDefault(QLocale::c());
        return true;
    }();
    Q_UNUSED(localeSet)
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    // Every input goes through both gates, the pulse gate first and then the event gate.
    checkPulse(text);
    checkEvent(text);
    return 0;
}
