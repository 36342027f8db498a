#pragma once

#include <QByteArray>
#include <QDateTime>

enum class TrafficDirection { Sent, Received };

// One line of the traffic log: the UTC time with milliseconds, "sent" or "received", and the
// bytes made readable on one line (CR as \r, LF as \n, a backslash as \\, any other byte outside
// printable ASCII as \xNN), so that the exact bytes can be read back. Ends with LF.
QByteArray TrafficLine(const QDateTime &when, TrafficDirection direction, const QByteArray &bytes);
