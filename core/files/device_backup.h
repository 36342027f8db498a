#pragma once

#include "core/files/device_files.h"

#include <QList>
#include <QString>
#include <QStringList>

class ListingStore;

// A backup folder is laid out as the device keeps its files: the event as "event.eve" and each
// pulse as "impuls/" + name + ".imp".
QString EventFilePath(const QString &folder);
QString PulseFilePath(const QString &folder, const QByteArray &pulseName);

struct BackupSummary
{
    int events = 0;
    int pulses = 0;
    // Texts of the device's listing past the store's 20, which the backup could not hold.
    int notSaved = 0;
    // The files written, by their path in the folder.
    QStringList files;
    // The files of pulses whose name an earlier pulse of the device has: NAME (2).imp, ...
    QStringList numberedFiles;
};

// A backup goes into a new or empty folder; throws FileError for any other.
void CheckBackupFolder(const QString &folder);

// Writes the device's texts as the store holds them into a new or empty folder, each file
// exactly its text, written whole or not at all. Pulses that share a name are all kept: the
// second is NAME (2).imp, and so on. A pulse name that is not a safe file name is
// refused before anything is written; when a file cannot be written (a full disk), the files
// already written are removed again, so that the folder is as it was. Throws FileError.
BackupSummary WriteBackup(const ListingStore &store, const QString &folder);

// The texts of a backup folder, read and checked: the pulses by file name, then the event, so
// that the pulse the event fires is on the device before it. The whole folder is checked: a
// folder or a file that cannot be read, a file that is not a usable text, a pulse file that
// does not hold the pulse it is named after (NAME.imp, or NAME (n).imp for a name the device held
// more than once). Other files are not the device's and are left
// alone. Throws FileError for the first problem, and for a folder without any text.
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
