/*
 * Checks a pulse name against the device's rules and returns the first problem found as translated
 * text, or an empty string when the name passes. The checks run in this order: a blank name,
 * control characters, command and path characters, a leading dot, then the UTF-8 length. The
 * byte-array form decodes UTF-8 and applies the same checks.
 */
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
    // The device keeps a pulse as the file NAME.imp: a hidden file is not listed, and no file
    // name is longer than 255 bytes.
    if (name.startsWith(QLatin1Char('.')))
        return Texts::tr("A pulse name cannot begin with \".\": the device would hide its file.");
    // The limit counts UTF-8 bytes, not characters: 126 two-byte letters make 252 bytes and are
    // refused.
    if (name.toUtf8().size() > kMaxPulseNameBytes) {
        return Texts::tr("A pulse name can be %1 bytes long at most (it is %2): the device's "
                         "file name holds the name and \".imp\".")
            .arg(kMaxPulseNameBytes)
            .arg(name.toUtf8().size());
    }
    return {};
}

QString DevicePulseNameProblem(const QByteArray &name)
{
    return PulseNameProblem(QString::fromUtf8(name));
}
