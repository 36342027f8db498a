#pragma once

#include "core/files/backup_writer.h"
#include "core/files/device_files.h"

#include <QList>
#include <QString>
#include <QStringList>

class ListingStore;

// A backup folder is laid out as the device keeps its files: the event as "event.eve" and each
// pulse as "impuls/" + name + ".imp".
QString EventFilePath(const QString &folder);
QString PulseFilePath(const QString &folder, const QByteArray &pulseName);

// What a backup folder holds for restore: its texts, each read and checked, the files that keep
// it from being restored, and the files a backup does not hold, left alone.
struct BackupContents
{
    // The pulses by file name, then the event, so that the pulse the event fires is on the
    // device before it.
    QList<DeviceText> texts;
    // A file that cannot be read or is not a usable text, a pulse file that does not hold the
    // pulse it is named after (NAME.imp, or NAME (n).imp for a name the device held more than
    // once), two texts for one pulse, more than one event.
    QList<FileProblem> problems;
    // Paths in the folder of the files skipped for their name (another extension, another
    // case): a backup holds none.
    QStringList skipped;
};

// Throws FileError when the folder cannot be read, holds no text at all, or is a backup that
// was never finished.
[[nodiscard]] BackupContents ReadBackupContents(const QString &folder);

// The texts of a backup folder, as ReadBackupContents gives them; throws FileError naming every
// problem.
QList<DeviceText> ReadBackupFolder(const QString &folder);

// One of the device's texts, as restore and upload tell them apart.
struct TextName
{
    TextKind kind = TextKind::Pulse;
    QString name;
    bool operator==(const TextName &other) const
    {
        return kind == other.kind && name == other.name;
    }
};

// "the sequence S and the pulses A, B", or an empty text.
QString DescribedTexts(const QList<TextName> &texts);

// What uploading these texts does to what the device holds: the device keeps one sequence, so
// an event replaces the device's whatever its name; a pulse replaces the pulse of its name.
struct RestorePlan
{
    // The device's texts the upload replaces, and those it keeps.
    QList<TextName> replaced;
    QList<TextName> kept;
    // The texts new to the device.
    QList<TextName> added;
    // The device's texts before the upload.
    int held = 0;

    // One sentence for the operator.
    QString description() const;
};
RestorePlan PlanRestore(const ListingStore &store, const QList<DeviceText> &texts);

// Throws LuxoraError when the device could not hold these texts beside those it keeps: a text
// whose name the device holds already replaces it, any other takes one of the 20 places.
void CheckDeviceRoom(const ListingStore &store, const QList<DeviceText> &texts);
