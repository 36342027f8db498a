#pragma once

#include <QByteArray>

// What a listing line or a file holds, as the listing tells them apart: a pulse text has
// "<impulse>" within its first 9 characters; an event text has "<event>" there and its
// "<impulse>" further on. Any other text is neither.
bool IsPulseLine(const QByteArray &line);
bool IsEventLine(const QByteArray &line);
