/*
 * Sends the companion's text and JSON to stdout and stderr through one writer, put, filtered by
 * the mode that SetOutputMode stores. Each write is flushed at once. The first failure on stdout
 * is kept as an errno value, and after it every later stdout write is dropped, while stderr writes
 * go on. OutputProblem, OutputReaderGone and FinishOutput read that saved error so the caller can
 * end the run and choose its exit status.
 */
#include "cli_output.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

OutputMode g_mode;
// The errno of the first failed stdout write or flush, or 0 while none has failed; only put and
// FinishOutput set it, and once set it never changes.
int g_outputError = 0;

void put(std::FILE *stream, const QByteArray &bytes)
{
    if (stream == stdout && g_outputError != 0)
        return;
    // errno is cleared first, so a failure that sets none is recorded as EIO rather than as a
    // stale value.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream)
            == std::size_t(bytes.size())
        && std::fflush(stream) == 0;
    if (!written && stream == stdout)
        g_outputError = errno != 0 ? errno : EIO;
}

} // namespace

void SetOutputMode(const OutputMode &mode)
{
    g_mode = mode;
}

bool ErrorsGoToTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void PrintResult(const QString &line)
{
    if (!g_mode.json)
        put(stdout, (line + QLatin1Char('\n')).toUtf8());
}

void PrintSummary(const QString &line)
{
    if (!g_mode.json && !g_mode.quiet)
        put(stdout, (line + QLatin1Char('\n')).toUtf8());
}

void PrintJson(const QJsonObject &object)
{
    // JSON goes out whatever quiet says, ending in a newline so each object is one line.
    put(stdout, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

QJsonObject FailureJson(const QString &command, const QString &error)
{
    return QJsonObject {
        {QStringLiteral("command"), command.isEmpty() ? QJsonValue() : QJsonValue(command)},
        {QStringLiteral("ok"), false},
        {QStringLiteral("error"), error}};
}

void PrintText(const QString &text)
{
    put(stdout, text.toUtf8());
}

void PrintError(const QString &line)
{
    put(stderr, (QStringLiteral("luxora-cli: ") + line + QLatin1Char('\n')).toUtf8());
}

void PrintNote(const QString &line)
{
    if (!g_mode.quiet)
        put(stderr, (line + QLatin1Char('\n')).toUtf8());
}

void PrintProgress(const QString &line)
{
    if (g_mode.progress && !g_mode.quiet)
        put(stderr, (line + QLatin1Char('\n')).toUtf8());
}

void PrintTraffic(const QByteArray &line)
{
    if (g_mode.verbose)
        put(stderr, line);
}

void PrintVerbose(const QString &line)
{
    PrintTraffic((line + QLatin1Char('\n')).toUtf8());
}

QString OutputProblem()
{
    return g_outputError == 0 ? QString() : qt_error_string(g_outputError);
}

bool OutputReaderGone()
{
    return g_outputError == EPIPE;
}

bool FinishOutput()
{
    // A last flush catches bytes still buffered; it is skipped after an earlier failure, so that
    // first failure stays the one reported.
    if (g_outputError == 0 && std::fflush(stdout) != 0)
        g_outputError = errno != 0 ? errno : EIO;
    return g_outputError == 0;
}
