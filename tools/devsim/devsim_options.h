#pragma once

#include "devsim/devsim_log.h"

#include <QString>
#include <QStringList>
#include <optional>

// Ways to misbehave, each off by default, so the program's handling of a faulty device can be
// tried.
struct FaultModes
{
    bool noEnd = false;
    bool silent = false;
    int lateUploadMs = 0;
    bool noUploadAnswer = false;
    bool garbage = false;
    bool badLine = false;
    int unplugAfter = -1; // listing replies before the port closes; -1: never
    int stallListingAfter = -1; // listing texts before a listing stops; -1: never
    int stallFromListing = 1; // the first listing, counting from 1, that stalls
};

struct DevsimOptions
{
    QString storeFolder; // empty: a new temporary folder
    QString linkPath;
    bool seed = true;
    bool paced = false;
    bool numberedAnswers = false;
    int gpsIntervalMs = 1000;
    LogLevel logLevel = LogLevel::Normal;
    FaultModes faults;
};

// Parses the command line; --help and --version print and exit. Gives nothing, with the reason
// in *error, for an unusable value.
std::optional<DevsimOptions> ParseDevsimOptions(const QStringList &arguments, QString *error);
