#pragma once

#include <QString>

// The characters of the period and repeat fields: codes 48 to 58, the digits and ":".
bool IsSequenceFieldCharacter(QChar c);

// The typing rule of the period and repeat fields: those characters, backspace and Enter; any
// other character becomes the null character and is dropped.
QChar FilterSequenceKey(QChar key);

// What an event lacks for the device to fire it, in a sentence for the operator; empty when
// nothing is missing.
QString MissingEventValues(const QString &pulseName, const QString &period);
