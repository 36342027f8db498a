#pragma once

#include "cli_commands.h"

#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int kExitSuccess = 0;
// A device or file error, or output that could not be written.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// Stopped by Ctrl-C: 128 + SIGINT, as a shell reports a program that SIGINT ended.
inline constexpr int kExitInterrupted = 130;

struct CliOptions
{
    // Searched alone when given; the system's ports otherwise.
    QStringList ports;
    QString logFile;
    CliCommand command = CliCommand::List;
    QStringList arguments;
    bool follow = false;
    // Errors only on stderr.
    bool quiet = false;
    // The traffic on stderr.
    bool verbose = false;
    bool json = false;
};

// The command line read: the options to run with, or what to print and the exit status
// (help, version, or a usage error on stderr).
struct CliParse
{
    std::optional<CliOptions> options;
    QString output;
    QString error;
    int status = kExitSuccess;
};

// environmentPort, LUXORA_PORT's value, names the port when no --port does.
CliParse ParseCliOptions(const QStringList &arguments, const QString &environmentPort = QString());
