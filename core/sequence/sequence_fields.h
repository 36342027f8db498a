#pragma once

#include <QString>

// The characters of the period and repeat fields: codes 48 to 58, the digits and ":".
bool IsSequenceFieldCharacter(QChar c);

// The typing rule of the period and repeat fields: those characters, backspace and Enter; any
// other character becomes the null character and is dropped.
QChar FilterSequenceKey(QChar key);
