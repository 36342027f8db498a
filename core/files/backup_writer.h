#pragma once

#include "core/files/text_set.h"

#include <QString>
#include <QStringList>
#include <functional>

class ListingStore;

struct BackupSummary
{
    // The absolute path of the backup folder.
    QString folder;
    // The names of the texts saved, as the device listed them.
    QStringList events;
    QStringList pulses;
    // Texts of the device's listing past the store's 20, which the backup could not hold.
    int notSaved = 0;
    // The files written, by their path in the folder.
    QStringList files;
    // Files of texts whose name an earlier text of the device has: NAME (2).imp, event (2).eve.
    QStringList numberedFiles;
    // The saved files that restore would refuse, with why: the device's bytes are kept as they
    // are, so such a backup cannot be restored as it stands.
    QList<FileProblem> unrestorable;
    // Why the folder's name may not last a power cut, when its parent could not be synced; the
    // backup itself is whole.
    QString unsyncedReason;
};

// Each step a backup takes on the disk (make a folder, write a file, sync, rename), called with
// the path it touches just before it; a test throws from it to fail that step.
using BackupStep = std::function<void(const QString &path)>;

// The name of the file that marks a folder as a backup being written: such a folder is never
// restored.
[[nodiscard]] QString UnfinishedBackupMark();

// A backup goes into a new folder, or an empty one, in a folder that exists; throws FileError
// for an empty name, ".", "..", a file, a folder that is not empty or a missing parent.
void CheckBackupFolder(const QString &folder);

// Writes the device's texts as the store holds them, each file exactly its text, into a new
// hidden folder beside the target, which takes the target's name once every file is written
// and synced: the backup is whole or not there, even after the program is killed. Texts that
// share a name are all kept: the second is NAME (2).imp, and so on. A pulse name that is not a
// safe file name is refused before anything is written; on any failure the hidden folder is
// removed. Nothing outside it is written or removed. Throws FileError.
BackupSummary WriteBackup(const ListingStore &store, const QString &folder,
                          const BackupStep &beforeStep = {});
