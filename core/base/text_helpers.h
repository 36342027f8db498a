#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <initializer_list>

// Positions count from 1; markers are exact, case-sensitive substrings. Device texts are
// bytes, so these work on QByteArray.

// 1-based position of the first occurrence of marker in text, 0 when absent or empty.
qsizetype Position(QByteArrayView marker, const QByteArray &text);

// 1-based count characters of text from the 1-based position start; empty when start or
// count fall outside the text.
QByteArray Copy(const QByteArray &text, qsizetype start, qsizetype count);

// The value between an opening and a closing tag line, cut at fixed offsets: the CR LF after
// the opening tag is skipped and the one before the closing tag dropped. A missing tag counts
// as position 0; every cut stays inside the text.
QByteArray TagValue(const QByteArray &text, QByteArrayView openingTag, QByteArrayView closingTag);

// The parts one after the other, in one allocation.
QByteArray Joined(std::initializer_list<QByteArrayView> parts);

QByteArray TextAfterFirst(const QByteArray &marker, const QByteArray &text);
QByteArray TextAfterLast(const QByteArray &marker, const QByteArray &text);
QByteArray StripExtension(const QByteArray &text);

// Puts "0" in front until text is width characters long; never cuts.
template<typename Text>
Text ZeroPad(Text text, int width)
{
    if (text.size() < width)
        text.prepend(Text(width - text.size(), '0'));
    return text;
}

// A component or level in three digits, as the captions show it.
inline QString ThreeDigits(int value)
{
    return ZeroPad(QString::number(value), 3);
}
