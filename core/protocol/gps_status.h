#pragma once

#include <QByteArray>
#include <optional>

// What the device's GPS receiver reports, one reply each, by the reply's first character.
enum class GpsState { Received, Awaiting, Update, Almanach };

// The state a reply reports ("+", "-", "@" or "*" first; the rest is ignored), if any.
std::optional<GpsState> GpsStateFromReply(const QByteArray &body);
// A reply that is a GPS status character and nothing else.
bool IsGpsStatusAlone(const QByteArray &body);
// The reply body the device sends for a state.
QByteArray GpsStatusReply(GpsState state);
