#include "link/traffic/traffic_log_writer.h"

#include "link/traffic/traffic_log_files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Opened for appending without blocking: a named pipe without a reader fails at once (ENXIO),
// and one whose reader has stopped reading fails the write (EAGAIN), instead of hanging the run.
// Gives why it cannot be opened, or an empty text.
QString openForAppending(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return qt_error_string(errno);
    // O_APPEND does the appending: QFile's Append would seek, which a pipe cannot.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
#else
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) ? QString() : file.errorString();
#endif
}

} // namespace

TrafficLogWriter::TrafficLogWriter(const QString &dailyFolder, const QString &extraFile)
    : m_dailyFolder(dailyFolder)
    , m_extraPath(extraFile)
{
}

void TrafficLogWriter::write(const QList<TrafficRecord> &records)
{
    QByteArray all;
    for (qsizetype first = 0; first < records.size();) {
        // The lines of one day go to that day's file together.
        const QDate day = records[first].when.toUTC().date();
        QByteArray lines;
        qsizetype end = first;
        for (; end < records.size() && records[end].when.toUTC().date() == day; ++end)
            lines += TrafficLine(records[end].when, records[end].direction, records[end].bytes);
        if (openDaily(day))
            append(m_daily, m_dailyPath, lines);
        all += lines;
        first = end;
    }
    if (!m_extraPath.isEmpty()) {
        const QString problem =
            m_extra.isOpen() ? QString() : openForAppending(m_extra, m_extraPath);
        if (problem.isEmpty())
            append(m_extra, m_extraPath, all);
        else
            emit failed(m_extraPath + QStringLiteral(": ") + problem);
    }
}

bool TrafficLogWriter::openDaily(const QDate &day)
{
    if (m_daily.isOpen() && day == m_dailyDay)
        return true;
    m_daily.close();
    m_dailyDay = day;
    if (!QDir().mkpath(m_dailyFolder)) {
        // The system's reason, but for a file in the way, which it calls "File exists".
        const QString reason = QFileInfo::exists(m_dailyFolder)
            ? QStringLiteral("it is a file, not a folder")
            : qt_error_string(errno);
        emit failed(m_dailyFolder + QStringLiteral(": cannot be made: ") + reason);
        return false;
    }
    // A new day's file is the moment to let the oldest ones go.
    RemoveExpiredTrafficLogs(m_dailyFolder, day);
    m_dailyPath = QDir(m_dailyFolder).filePath(DailyTrafficLogName(day));
    const QString problem = openForAppending(m_daily, m_dailyPath);
    if (problem.isEmpty())
        return true;
    emit failed(m_dailyPath + QStringLiteral(": ") + problem);
    return false;
}

void TrafficLogWriter::append(QFile &file, const QString &path, const QByteArray &bytes)
{
    QString problem;
#ifdef Q_OS_UNIX
    // On the descriptor, for the system's words: a pipe nobody reads is "Resource temporarily
    // unavailable".
    for (qsizetype done = 0; done < bytes.size() && problem.isEmpty();) {
        const ssize_t written =
            ::write(file.handle(), bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (written == 0 || errno != EINTR)
            problem = qt_error_string(written < 0 ? errno : EIO);
    }
#else
    if (file.write(bytes) != bytes.size() || !file.flush())
        problem = file.errorString();
#endif
    if (!problem.isEmpty()) {
        emit failed(path + QStringLiteral(": ") + problem);
        // Opened again with the next lines.
        file.close();
    }
}
