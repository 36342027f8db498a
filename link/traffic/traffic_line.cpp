/*
 * Builds one log line: the time, the direction word, then the bytes escaped so that each byte has
 * a single readable form.
 */
#include "link/traffic/traffic_line.h"

QByteArray TrafficLine(const QDateTime &when, TrafficDirection direction, const QByteArray &bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray line = when.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    switch (direction) {
    case TrafficDirection::Sent:
        line += " sent ";
        break;
    case TrafficDirection::Received:
        line += " received ";
        break;
    case TrafficDirection::Late:
        line += " late ";
        break;
    case TrafficDirection::Opened:
        line += " opened ";
        break;
    }
    line.reserve(line.size() + bytes.size() + 16);
    // The backslash itself is doubled, so data that already holds the four characters \x41 reads
    // back as \\x41, not as one escaped byte.
    for (const char c : bytes) {
        const auto byte = quint8(c);
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\\') {
            line += "\\\\";
        } else if (byte < 0x20 || byte > 0x7E) {
            // High nibble first, then low: byte 0xC3 becomes \xC3.
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        } else {
            line += c;
        }
    }
    line += '\n';
    return line;
}
