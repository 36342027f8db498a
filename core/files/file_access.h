#pragma once

#include "core/base/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A file that cannot be read or written, or does not hold a usable text; the message names the
// file and the problem.
class FileError : public LuxoraError
{
public:
    FileError(const QString &path, const QString &problem);
};

// The bytes of a regular file of at most maxBytes. What is not a regular file (a folder, a named
// pipe, a device such as /dev/zero) is refused without waiting on it, and reading stops once the
// file is known to be larger. Throws FileError with the system's reason.
QByteArray ReadRegularFile(const QString &path, qint64 maxBytes);

// The names in a folder, "." and ".." left out, hidden ones and special files included; throws
// FileError when the folder cannot be read (missing, not a folder, permission denied).
QStringList FolderEntries(const QString &folder);

// Writes exactly these bytes: into a new file beside the target, flushed and synced to disk,
// which then takes the target's name. On any failure (a full disk, a folder that cannot be
// written) the target is left as it was and FileError gives the system's reason.
void WriteTextFile(const QString &path, const QByteArray &bytes);

// Makes the names just given to files in the folder last across a power cut.
void SyncFolder(const QString &folder);
