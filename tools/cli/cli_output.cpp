#include "cli_output.h"

#include <cstdio>

namespace {

void put(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

void PrintResult(const QString &line)
{
    put(stdout, line + QLatin1Char('\n'));
}

void PrintError(const QString &line)
{
    put(stderr, QStringLiteral("luxora-cli: ") + line + QLatin1Char('\n'));
}

void PrintProgress(const QString &line)
{
    put(stderr, line + QLatin1Char('\n'));
}

void PrintText(const QString &text)
{
    put(stdout, text);
}
