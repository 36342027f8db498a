#include "core/sequence/sequence_fields.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SequenceFields)
};
} // namespace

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
        missing << Texts::tr("No pulse is chosen: choose the pulse the sequence fires.");
    if (period.isEmpty())
        missing << Texts::tr("The period is empty: type the seconds between firings.");
    return missing.join(u' ');
}
