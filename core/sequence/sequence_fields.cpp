#include "core/sequence/sequence_fields.h"

#include <QStringList>

bool IsSequenceFieldCharacter(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= ':';
}

QChar FilterSequenceKey(QChar key)
{
    if (IsSequenceFieldCharacter(key) || key.unicode() == 8 || key.unicode() == 13)
        return key;
    return QChar();
}

QString MissingEventValues(const QString &pulseName, const QString &period)
{
    QStringList missing;
    if (pulseName.isEmpty())
        missing << QStringLiteral("No pulse is chosen: choose the pulse the sequence fires.");
    if (period.isEmpty())
        missing << QStringLiteral("The period is empty: type the seconds between firings.");
    return missing.join(u' ');
}
