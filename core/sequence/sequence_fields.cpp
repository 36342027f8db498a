/*
 * Filters the keys typed into the period and repeat fields.
 */
#include "core/sequence/sequence_fields.h"

bool IsSequenceFieldCharacter(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= ':';
}

QChar FilterSequenceKey(QChar key)
{
    // Codes 8 and 13 are backspace and carriage return, let through so that editing and Enter
    // still work.
    if (IsSequenceFieldCharacter(key) || key.unicode() == 8 || key.unicode() == 13)
        return key;
    return QChar();
}
