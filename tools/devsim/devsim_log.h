#pragma once

#include <QByteArrayView>
#include <QString>

// What goes to stderr: nothing but failures, one line per event, or every frame in and out.
enum class LogLevel { Quiet, Normal, Verbose };

void SetLogLevel(LogLevel level);
void LogFailure(const QString &message);
void LogEvent(const QString &message);
void LogDetail(const QString &message);

// Device bytes made readable on one line: CR and LF as \r \n, other unprintables as \xNN.
QString Printable(QByteArrayView bytes, qsizetype limit = 80);
