#pragma once

#include "core/files/device_files.h"

#include <QList>
#include <QString>

class ListingStore;

// A backup folder is laid out as the device keeps its files: the event as "event.eve" and each
// pulse as "impuls/" + name + ".imp".
QString EventFilePath(const QString &folder);
QString PulseFilePath(const QString &folder, const QByteArray &pulseName);

struct BackupSummary
{
    int events = 0;
    int pulses = 0;
};

// A backup goes into a new or empty folder; throws FileError for any other.
void CheckBackupFolder(const QString &folder);

// Writes the device's texts as the store holds them into a new or empty folder, each file
// exactly its text. A pulse name that is not a safe file name is refused before anything is
// written. Throws FileError.
BackupSummary WriteBackup(const ListingStore &store, const QString &folder);

// The texts of a backup folder, read and checked: the pulses by file name, then the event, so
// that the pulse the event fires is on the device before it. A pulse file must hold the pulse
// it is named after; other files are not the device's and are left alone. Throws FileError for
// the first file that cannot be used, and for a folder without any text.
QList<DeviceText> ReadBackupFolder(const QString &folder);

// Throws LuxoraError when the device could not hold these texts beside those it keeps: a text
// whose name the device holds already replaces it, any other takes one of the 20 places.
void CheckDeviceRoom(const ListingStore &store, const QList<DeviceText> &texts);
