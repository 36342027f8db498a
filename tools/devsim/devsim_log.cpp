/*
 * Writes log lines to stderr, each with the tool's prefix, filtered by one process-wide level that
 * SetLogLevel sets once the options are read, and turns device bytes into one readable line.
 */
#include "devsim/devsim_log.h"

#include <QTextStream>

namespace {

// Until SetLogLevel runs, events are written and details are not.
LogLevel g_level = LogLevel::Normal;

void Write(const QString &message)
{
    QTextStream err(stderr);
    // Qt::endl flushes, so each line shows at once even when stderr is buffered.
    err << "luxora-devsim: " << message << Qt::endl;
}

} // namespace

void SetLogLevel(LogLevel level)
{
    g_level = level;
}

void LogFailure(const QString &message)
{
    // Failures are written at every level, Quiet included.
    Write(message);
}

void LogEvent(const QString &message)
{
    if (g_level != LogLevel::Quiet)
        Write(message);
}

void LogDetail(const QString &message)
{
    if (g_level == LogLevel::Verbose)
        Write(message);
}

QString Printable(QByteArrayView bytes, qsizetype limit)
{
    QString text;
    // The limit counts input bytes, not output characters: with limit 4, "ABCDEF" gives "ABCD...
    // (6 bytes)".
    for (qsizetype i = 0; i < bytes.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte == '\r')
            text += QLatin1String("\\r");
        else if (byte == '\n')
            text += QLatin1String("\\n");
        else if (byte == '\\')
            text += QLatin1String("\\\\");
        else if (byte < 0x20 || byte >= 0x7F)
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(char(byte));
    }
    if (bytes.size() > limit)
        text += QStringLiteral("... (%1 bytes)").arg(bytes.size());
    return text;
}
