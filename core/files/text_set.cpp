/*
 * Finds collisions within a set of texts that were each checked already, in one pass that
 * remembers the first file seen for the event and for each pulse name.
 */
#include "core/files/text_set.h"

#include <QCoreApplication>
#include <QHash>

namespace {

struct TextSet
{
    Q_DECLARE_TR_FUNCTIONS(TextSet)
};

} // namespace

QList<FileProblem> TextSetProblems(const QList<DeviceText> &texts)
{
    QList<FileProblem> problems;
    QHash<QByteArray, QString> pulseFiles;
    QString eventFile;
    for (const DeviceText &text : texts) {
        // Every text whose kind is not Event is treated as a pulse.
        if (text.kind == TextKind::Event) {
            // The first event is kept as the reference, and each later event is reported against
            // it, so three events give two problems, both naming the first.
            if (eventFile.isEmpty()) {
                eventFile = text.path;
                continue;
            }
            problems.append({text.path,
                             TextSet::tr("is a second event beside %1: the device keeps one "
                                         "sequence")
                                 .arg(eventFile)});
            continue;
        }
        // Pulses are keyed by their name bytes rather than their paths, so two files holding one
        // name collide. A third file with that name also names the first file, not the second.
        const auto first = pulseFiles.constFind(text.name);
        if (first == pulseFiles.cend()) {
            pulseFiles.insert(text.name, text.path);
            continue;
        }
        problems.append({text.path,
                         TextSet::tr("holds the pulse \"%1\" as %2 does: the device keeps one "
                                     "text per pulse")
                             .arg(QString::fromUtf8(text.name), *first)});
    }
    // Problems come in the order of the input list; an empty list means there is no collision.
    return problems;
}
