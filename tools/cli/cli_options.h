#pragma once

#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int kExitSuccess = 0;
// A device or file error.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

enum class CliCommand { List, Status, Backup, Restore, Upload, Fire, Gps };

struct CliOptions
{
    // Searched alone when given; the system's ports otherwise.
    QStringList ports;
    QString logFile;
    CliCommand command = CliCommand::List;
    QStringList arguments;
    bool follow = false;
};

// The command line read: the options to run with, or what to print and the exit status
// (--help, --version, or a usage error on stderr).
struct CliParse
{
    std::optional<CliOptions> options;
    QString output;
    QString error;
    int status = kExitSuccess;
};

CliParse ParseCliOptions(const QStringList &arguments);
