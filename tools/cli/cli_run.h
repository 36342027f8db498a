#pragma once

#include "cli_options.h"
#include "core/files/device_files.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <chrono>
#include <optional>

class DeviceLink;
class QTimer;
class TextUploader;
struct UploadResult;

// One command of the companion against the listed device.
class CliRun : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGpsAnswer {5000};

    CliRun(DeviceLink *link, const CliOptions &options, QObject *parent = nullptr);

    // What can be checked before the device is reached (the files, the folder, the name);
    // gives the exit status when the command cannot run, after telling why.
    std::optional<int> prepare();
    // Runs the command once the device is listed.
    void run();
    // Ends the command with this failure, told on stderr.
    void fail(const QString &message);
    // The device could not be reached or listed: the failure, and that the command did nothing.
    void failUnreached(const QString &message);
    // Ctrl-C, SIGTERM or SIGHUP: the command stops once the upload under way is answered, at
    // once when nothing is under way, and tells what was done; the status is 128 + the signal.
    void interrupt(int signalNumber);
    // Ctrl-C again: the command ends now, whatever is under way.
    void stopAtOnce();
    // The result as --json prints it, "ok" and "error" set at the end.
    const QJsonObject &report() const { return m_report; }

signals:
    void finished(int status);

private:
    void list();
    void status();
    void backup();
    void upload();
    void fire();
    void gps();
    void uploadFinished(const UploadResult &result);
    void waitForGps(bool follow);
    // Ends a followed state when stdout can no longer be written.
    bool outputFailed();
    // Once: the first outcome is the command's.
    void finish(int status, const QString &error = QString());
    // "; nothing was saved", "; nothing was fired" or "; nothing was sent"; empty for a command
    // that only reads.
    QString nothingDone() const;

    DeviceLink *m_link;
    CliOptions m_options;
    QList<DeviceText> m_texts;
    TextUploader *m_uploader;
    QTimer *m_gpsTimeout;
    QJsonObject m_report;
    // The file whose upload waits for its answer.
    QString m_uploading;
    // Listing texts received so far.
    int m_listed = 0;
    bool m_running = false;
    bool m_interrupted = false;
    int m_interruptStatus = kExitInterrupted;
    // The device is listed again to compare what it holds with what was sent.
    bool m_checking = false;
    bool m_finished = false;
};
