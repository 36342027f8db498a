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
    // Pulse files written: one for every pulse text, names shared or not.
    int pulses = 0;
    // The files of pulses whose name an earlier pulse of the device has: NAME (2).imp, ...
    QStringList numberedFiles;
};

// A backup goes into a new or empty folder; throws FileError for any other.
void CheckBackupFolder(const QString &folder);

// Writes the device's texts as the store holds them into a new or empty folder, each file
// exactly its text. Pulses that share a name are all kept: the second is NAME (2).imp, and so
// on. A pulse name that is not a safe file name is refused before anything is written. Throws
// FileError.
BackupSummary WriteBackup(const ListingStore &store, const QString &folder);

// The texts of a backup folder, read and checked: the pulses by file name, then the event, so
// that the pulse the event fires is on the device before it. A pulse file must hold the pulse
// it is named after (NAME.imp, or NAME (n).imp for a name the device held more than once);
// other files are not the device's and are left alone. Throws FileError for
// the first file that cannot be used, and for a folder without any text.
QList<DeviceText> ReadBackupFolder(const QString &folder);

// Throws LuxoraError when the device could not hold these texts beside those it keeps: a text
// whose name the device holds already replaces it, any other takes one of the 20 places.
void CheckDeviceRoom(const ListingStore &store, const QList<DeviceText> &texts);
