/*
 * Gives the file code one path for reading, listing and writing files and for reporting failures.
 * ReadRegularFile opens without blocking on Unix, checks the type on the descriptor and limits the
 * size; FolderEntries lists a folder, sorted. WriteTextFile refuses a target that is not a regular
 * file or is also an input, then writes through QSaveFile and syncs before the rename; SyncFolder
 * syncs a folder's names. Each failure becomes a FileError holding a list of FileProblems, with
 * their texts joined as its message.
 */
#include "core/files/file_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct FileAccess
{
    Q_DECLARE_TR_FUNCTIONS(FileAccess)
};

QString cannotRead(const QString &reason)
{
    return FileAccess::tr("cannot be read: %1").arg(reason);
}

[[noreturn]] void writeFailed(const QString &path, const QString &reason)
{
    throw FileError(path, FileAccess::tr("cannot be written: %1").arg(reason));
}

#ifdef Q_OS_UNIX
// Why a file of this type holds no text; empty for a regular file.
QString notAFile(mode_t mode)
{
    // Folders, pipes and devices get their own messages; sockets and any other type fall to the
    // general one.
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return FileAccess::tr("is a folder, not a file");
    if (S_ISFIFO(mode))
        return FileAccess::tr("is a named pipe (FIFO), not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileAccess::tr("is a device, not a file");
    return FileAccess::tr("is not a regular file");
}

// Opened without blocking, so that a named pipe without a writer cannot hang the caller, and
// checked on the descriptor itself, so that nothing can be swapped in between.
int openRegularFile(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(path, cannotRead(qt_error_string(errno)));
    struct stat info
    {
    };
    const QString problem =
        ::fstat(fd, &info) == 0 ? notAFile(info.st_mode) : cannotRead(qt_error_string(errno));
    // On a failed fstat or a wrong file type, the descriptor is closed before throwing, so it is
    // never left open.
    if (!problem.isEmpty()) {
        ::close(fd);
        throw FileError(path, problem);
    }
    return fd;
}
#endif

} // namespace

FileError::FileError(const QString &path, const QString &problem)
    : FileError(QList<FileProblem> {{path, problem}})
{
}

FileError::FileError(const QList<FileProblem> &problems)
    : LuxoraError(ProblemsText(problems))
    , m_problems(problems)
{
}

QString ProblemsText(const QList<FileProblem> &problems)
{
    QStringList lines;
    for (const FileProblem &problem : problems)
        lines << problem.text();
    return lines.join(QStringLiteral("; "));
}

QByteArray ReadRegularFile(const QString &path, qint64 maxBytes)
{
    QFile file;
#ifdef Q_OS_UNIX
    // The descriptor is handed to QFile with AutoCloseHandle, so QFile closes it when done.
    if (!file.open(openRegularFile(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw FileError(path, cannotRead(file.errorString()));
#else
    file.setFileName(path);
    // A folder is checked before opening, and sequential devices such as pipes are refused after
    // opening.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw FileError(path, cannotRead(file.errorString()));
    if (file.isSequential())
        throw FileError(path, FileAccess::tr("is not a regular file"));
#endif
    // One byte more than allowed tells a file that is too large without reading it all.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, cannotRead(file.errorString()));
    // With maxBytes 100, up to 101 bytes are read: exactly 100 is accepted and 101 is refused.
    if (bytes.size() > maxBytes) {
        throw FileError(path,
                        FileAccess::tr("is larger than %1 bytes, far more than any pulse or "
                                       "event text")
                            .arg(maxBytes));
    }
    return bytes;
}

QStringList FolderEntries(const QString &folder)
{
    QStringList names;
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        throw FileError(folder, cannotRead(qt_error_string(errno)));
    // readdir returns null both at the end and on an error, so errno is reset here and read
    // afterwards to tell the two apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // Only "." and ".." are dropped; hidden names are kept, matching the Hidden and System
        // flags on the other branch.
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        throw FileError(folder, cannotRead(qt_error_string(readError)));
#else
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        throw FileError(folder, cannotRead(FileAccess::tr("not a readable folder")));
    names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                   | QDir::NoDotAndDotDot);
#endif
    // QString ordering compares UTF-16 code units and is case-sensitive, which gives a fixed order
    // for callers such as byName.
    std::sort(names.begin(), names.end());
    return names;
}

QString WriteTargetProblem(const QString &path, const QStringList &inputs)
{
#ifdef Q_OS_UNIX
    struct stat target
    {
    };
    // Followed through links: the rename would replace the link, the file it names is the one
    // the user meant.
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return {};
    if (const QString problem = notAFile(target.st_mode); !problem.isEmpty())
        return problem;
    for (const QString &input : inputs) {
        struct stat read
        {
        };
        // Same device and inode means the target is that input file, even under another path or a
        // hard link.
        if (::stat(QFile::encodeName(input).constData(), &read) == 0 && read.st_dev == target.st_dev
            && read.st_ino == target.st_ino) {
            return FileAccess::tr("is an input of this command (%1), not written over").arg(input);
        }
    }
#else
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return FileAccess::tr("is not a regular file");
    for (const QString &input : inputs) {
        // Without stat, canonical paths are compared instead; these resolve links but cannot see
        // hard links.
        if (target.exists() && target.canonicalFilePath() == QFileInfo(input).canonicalFilePath())
            return FileAccess::tr("is an input of this command (%1), not written over").arg(input);
    }
#endif
    return {};
}

void WriteTextFile(const QString &path, const QByteArray &bytes, const QStringList &inputs)
{
    if (const QString problem = WriteTargetProblem(path, inputs); !problem.isEmpty())
        writeFailed(path, problem);
    // QSaveFile writes to a temporary file and renames it on commit, so the target stays as it was
    // until commit succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        writeFailed(path, file.errorString());
#ifdef Q_OS_UNIX
    // Written and synced on the descriptor, so that a full disk is told in the system's words
    // (a file's partial write loses them) before the file takes the target's name.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(file.handle(), bytes.constData() + done, std::size_t(bytes.size() - done));
        // An interrupted call is retried. A write of zero bytes is reported as EIO, so the loop
        // cannot spin without making progress.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            writeFailed(path, qt_error_string(written < 0 ? errno : EIO));
        done += written;
    }
    // The sync comes before commit, so the content is on disk before the file takes the target's
    // name.
    if (::fsync(file.handle()) != 0)
        writeFailed(path, qt_error_string(errno));
#else
    if (file.write(bytes) != bytes.size())
        writeFailed(path, file.errorString());
#endif
    // A failed commit leaves the target unchanged.
    if (!file.commit())
        writeFailed(path, file.errorString());
}

void SyncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        writeFailed(folder, qt_error_string(errno));
    // Some file systems cannot sync a folder (EINVAL); their names are as safe as they get.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0 && error != EINVAL)
        writeFailed(folder, qt_error_string(error));
#else
    // This branch does nothing with the folder.
    Q_UNUSED(folder)
#endif
}
