/*
 * Byte-string helpers with 1-based positions: Position and Copy are the basis that TagValue,
 * TextAfterFirst and StripExtension build on, and a missing marker shows as position 0.
 */
#include "core/base/text_helpers.h"

qsizetype Position(QByteArrayView marker, const QByteArray &text)
{
    if (marker.isEmpty())
        return 0;
    return text.indexOf(marker) + 1;
}

QByteArray Copy(const QByteArray &text, qsizetype start, qsizetype count)
{
    // A start before 1 is moved to 1 without changing count; a non-positive count or a start past
    // the end gives empty.
    if (start < 1)
        start = 1;
    if (count <= 0 || start > text.size())
        return {};
    return text.mid(start - 1, count);
}

QByteArray TagValue(const QByteArray &text, QByteArrayView openingTag, QByteArrayView closingTag)
{
    // For "<a>\r\nxy\r\n</a>" with tags "<a>" and "</a>": the opening tag is at 1, so start is 1 +
    // 3 + 2 = 6, the x. The closing tag is at 10, so the count is 10 - 2 - 6 = 2, giving "xy".
    const qsizetype start = Position(openingTag, text) + openingTag.size() + 2;
    return Copy(text, start, Position(closingTag, text) - 2 - start);
}

QByteArray Joined(std::initializer_list<QByteArrayView> parts)
{
    qsizetype size = 0;
    for (const QByteArrayView part : parts)
        size += part.size();
    QByteArray joined;
    joined.reserve(size);
    for (const QByteArrayView part : parts)
        joined += part;
    return joined;
}

QByteArray TextAfterFirst(const QByteArray &marker, const QByteArray &text)
{
    const qsizetype p = Position(marker, text);
    if (p == 0)
        return {};
    return text.mid(p - 1 + marker.size());
}

QByteArray TextAfterLast(const QByteArray &marker, const QByteArray &text)
{
    // Repeated TextAfterFirst, done with offsets so a long text is scanned once.
    if (marker.isEmpty())
        return {};
    // For "a.b.c" and ".", the loop ends after the second dot and the result is "c".
    qsizetype from = text.indexOf(marker);
    if (from < 0)
        return {};
    from += marker.size();
    for (qsizetype next; (next = text.indexOf(marker, from)) >= 0;)
        from = next + marker.size();
    return text.mid(from);
}

QByteArray StripExtension(const QByteArray &text)
{
    const QByteArray extension = TextAfterLast(".", text);
    // No dot, or a dot at the end, leaves the text whole ("name." stays "name."); "a.b.c" becomes
    // "a.b".
    if (extension.isEmpty())
        return text;
    return text.left(text.size() - extension.size() - 1);
}
