#pragma once

#include "core/files/device_files.h"

#include <QList>
#include <QObject>
#include <chrono>

class DeviceLink;
class QTimer;

// How a run of uploads ended.
struct UploadResult
{
    enum class Outcome { Done, Failed, Cancelled };
    Outcome outcome = Outcome::Done;
    int uploaded = 0;
    int total = 0;
    // The file that failed and why, for Failed.
    QString failedPath;
    QString problem;

    // One line for the operator.
    QString summary() const;
};

// Uploads texts to the device one at a time, each once the device has answered the one before,
// through the device link. Stops at the first upload that cannot be written, is not answered in
// time or is cut short by the device going away.
class TextUploader : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAnswerTimeout {5000};

    explicit TextUploader(DeviceLink *link, QObject *parent = nullptr);

    void setAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }
    // The texts were read and checked before; the first upload is written at once.
    void start(const QList<DeviceText> &texts);
    // No further upload is written once the one under way is answered.
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_running; }

signals:
    // An upload is written and waits for its answer; position is 1 for the first text.
    void uploading(int position, int total, const QString &path);
    void finished(const UploadResult &result);

private:
    void uploadNext();
    void answered();
    void fail(const QString &problem);
    void finish(UploadResult::Outcome outcome);

    DeviceLink *m_link;
    QTimer *m_answerTimer;
    std::chrono::milliseconds m_answerTimeout = kAnswerTimeout;
    QList<DeviceText> m_texts;
    UploadResult m_result;
    bool m_running = false;
    bool m_waiting = false;
    bool m_cancelled = false;
};
