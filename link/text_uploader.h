#pragma once

#include "core/files/device_files.h"
#include "link/link_state_machine.h"

#include <QList>
#include <QObject>
#include <QStringList>

class DeviceLink;
enum class UploadFailure;

// How a run of uploads ended, and what the device holds afterwards.
struct UploadResult
{
    enum class Outcome { Done, Failed, Cancelled };
    Outcome outcome = Outcome::Done;
    // Uploads the device answered.
    int uploaded = 0;
    int total = 0;
    // The file that failed and why, for Failed.
    QString failedPath;
    QString problem;
    // The device was listed again after the uploads, and every text compared with it.
    bool checked = false;
    // Why it could not be, when not checked.
    QString uncheckedReason;
    // The files whose text the device does not hold as sent, when checked.
    QStringList notHeld;

    // Every text uploaded, answered and held by the device as sent.
    bool succeeded() const { return outcome == Outcome::Done && checked && notHeld.isEmpty(); }
    // One line for the operator.
    QString summary() const;
};

// Uploads texts to the device one at a time, each once the device has answered the one before,
// through the device link; stops at the first upload that cannot be written or is not
// confirmed. Then lists the device again and compares what it holds with every text.
class TextUploader : public QObject
{
    Q_OBJECT
public:
    explicit TextUploader(DeviceLink *link, QObject *parent = nullptr);

    // The texts were read and checked before; the first upload is written at once.
    void start(const QList<DeviceText> &texts);
    // No further upload is written once the one under way is answered.
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_running; }

signals:
    // An upload is written and waits for its answer; position is 1 for the first text.
    void uploading(int position, int total, const QString &path);
    // The uploads are over; the device is listed again to check them.
    void checking();
    void finished(const UploadResult &result);

private:
    void uploadNext();
    void answered();
    void notConfirmed(UploadFailure why);
    void listingCut();
    void fail(const QString &problem);
    void stopUploading(UploadResult::Outcome outcome);
    void compareWithListing();
    void finishUnchecked(const QString &reason);
    void finish();

    DeviceLink *m_link;
    QList<DeviceText> m_texts;
    UploadResult m_result;
    bool m_running = false;
    // The upload whose answer is awaited; 0 for none.
    UploadId m_waiting = 0;
    bool m_checking = false;
    bool m_cancelled = false;
};
