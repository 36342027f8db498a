#pragma once

#include "cli_options.h"
#include "core/files/device_files.h"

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
    void fail(const QString &message);
    // Once: the first outcome is the command's.
    void finish(int status);

    DeviceLink *m_link;
    CliOptions m_options;
    QList<DeviceText> m_texts;
    TextUploader *m_uploader;
    QTimer *m_gpsTimeout;
    // Listing texts received so far.
    int m_listed = 0;
    bool m_finished = false;
};
