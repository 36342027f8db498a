#pragma once

#include "core/base/text_helpers.h"

#include <QByteArray>
#include <QByteArrayView>

// Pulse and event texts are lines ending in CR LF (the last line excepted); each value stands
// alone on a line between the opening and the closing tag line of its element.
inline constexpr QByteArrayView kLineEnd = "\r\n";

struct TextTag
{
    QByteArrayView open;
    QByteArrayView close;
};

// A pulse text is an "impulse" element; in an event text the same tags hold the pulse it fires.
inline constexpr TextTag kImpulseTag {"<impulse>", "</impulse>"};
inline constexpr TextTag kDurationTag {"<duration>", "</duration>"};
inline constexpr TextTag kMaxLevelTag {"<maxlevel>", "</maxlevel>"};
inline constexpr TextTag kTypeTag {"<type>", "</type>"};
inline constexpr TextTag kWaveTag {"<wave>", "</wave>"};

inline constexpr TextTag kEventTag {"<event>", "</event>"};
inline constexpr TextTag kStartTag {"<start>", "</start>"};
inline constexpr TextTag kPeriodTag {"<period>", "</period>"};
inline constexpr TextTag kRepeatTag {"<repeat>", "</repeat>"};

// The opening tag line, the value line and the closing tag line.
inline QByteArray Element(const TextTag &tag, QByteArrayView value)
{
    return Joined({tag.open, kLineEnd, value, kLineEnd, tag.close, kLineEnd});
}

// The value of the element as the device's readers cut it (see TagValue).
inline QByteArray TagValue(const QByteArray &text, const TextTag &tag)
{
    return TagValue(text, tag.open, tag.close);
}

// Where a text's name starts: past its opening tag line.
inline qsizetype NameStart(const QByteArray &text, const TextTag &tag)
{
    return Position(tag.open, text) + tag.open.size() + kLineEnd.size();
}
