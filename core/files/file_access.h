#pragma once

#include "core/base/errors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A file and what is wrong with it.
struct FileProblem
{
    QString path;
    QString problem;

    QString text() const { return path + QStringLiteral(": ") + problem; }
    bool operator==(const FileProblem &other) const
    {
        return path == other.path && problem == other.problem;
    }
};

// A file that cannot be read or written, or does not hold a usable text; the message names the
// file and the problem, one after the other when there are several.
class FileError : public LuxoraError
{
public:
    FileError(const QString &path, const QString &problem);
    explicit FileError(const QList<FileProblem> &problems);
    const QList<FileProblem> &problems() const { return m_problems; }

private:
    QList<FileProblem> m_problems;
};

// The problems as one message, one after the other.
[[nodiscard]] QString ProblemsText(const QList<FileProblem> &problems);

// The bytes of a regular file of at most maxBytes. What is not a regular file (a folder, a named
// pipe, a device such as /dev/zero) is refused without waiting on it, and reading stops once the
// file is known to be larger. Throws FileError with the system's reason.
QByteArray ReadRegularFile(const QString &path, qint64 maxBytes);

// The names in a folder, "." and ".." left out, hidden ones and special files included; throws
// FileError when the folder cannot be read (missing, not a folder, permission denied).
QStringList FolderEntries(const QString &folder);

// The one writer of every file the program makes. Writes exactly these bytes: into a new file
// beside the target, flushed and synced to disk, which then takes the target's name. A target
// that is not a regular file (a device, a named pipe, a socket, a folder) or that is one of the
// command's inputs (by any name) is refused untouched. On any failure (a full disk, a folder that
// cannot be written) the target is left as it was and FileError gives the system's reason.
void WriteTextFile(const QString &path, const QByteArray &bytes, const QStringList &inputs = {});

// Why the program must not write over this path (see WriteTextFile), or an empty text; a path
// that does not exist yet is fine.
[[nodiscard]] QString WriteTargetProblem(const QString &path, const QStringList &inputs = {});

// Makes the names just given to files in the folder last across a power cut.
void SyncFolder(const QString &folder);
