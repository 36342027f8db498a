#pragma once

#include <QByteArray>
#include <QDateTime>

// Sent: bytes the port took. Late: a reply received after its upload was not confirmed, that
// answered nothing. Opened: a port opened, its name as the bytes.
enum class TrafficDirection { Sent, Received, Late, Opened };

// One line of the traffic log: the UTC time with milliseconds, "sent", "received", "late" or
// "opened", and the
// bytes made readable on one line (CR as \r, LF as \n, a backslash as \\, any other byte outside
// printable ASCII as \xNN), so that the exact bytes can be read back. Ends with LF.
QByteArray TrafficLine(const QDateTime &when, TrafficDirection direction, const QByteArray &bytes);
