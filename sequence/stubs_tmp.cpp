// Temporary stubs so the tree builds while the real code is written.
#include "sequence/event_text.h"
QByteArray ComposeEventText(const QByteArray &, const QDate &, const QTime &, const QByteArray &, const QByteArray &, const QByteArray &) { return {}; }
void ParseEventText(const QByteArray &, EventReading &) {}
QByteArray EventNameFromText(const QByteArray &) { return {}; }
QByteArray EventPulseName(const QByteArray &) { return {}; }
