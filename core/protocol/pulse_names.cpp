#include "core/protocol/pulse_names.h"

#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PulseNames)
};
} // namespace

QString PulseNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return Texts::tr("A pulse name needs at least one character other than a space.");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return Texts::tr("A pulse name cannot hold a control character.");
        if (QStringLiteral("$%<>/\\").contains(c)) {
            return Texts::tr("A pulse name cannot hold \"%1\": the characters $ % < > / \\ "
                             "have a meaning in the device's commands and file names.")
                .arg(c);
        }
    }
    return {};
}

QString DevicePulseNameProblem(const QByteArray &name)
{
    return PulseNameProblem(QString::fromUtf8(name));
}
