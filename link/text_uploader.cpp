#include "link/text_uploader.h"

#include "link/device_link.h"

#include <QTimer>

QString UploadResult::summary() const
{
    switch (outcome) {
    case Outcome::Done:
        return QStringLiteral("%1 of %2 texts uploaded.").arg(uploaded).arg(total);
    case Outcome::Cancelled:
        return QStringLiteral("Cancelled: %1 of %2 texts uploaded.").arg(uploaded).arg(total);
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("%1: %2 (%3 of %4 texts uploaded before it)")
        .arg(failedPath, problem)
        .arg(uploaded)
        .arg(total);
}

TextUploader::TextUploader(DeviceLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_answerTimer(new QTimer(this))
{
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the device did not answer the upload within %1 s")
                 .arg(double(m_answerTimeout.count()) / 1000));
    });
    connect(m_link, &DeviceLink::uploadAnswered, this, [this] {
        if (m_waiting)
            answered();
    });
    connect(m_link, &DeviceLink::lost, this, [this] {
        if (m_waiting)
            fail(QStringLiteral("the device went away before it answered the upload"));
    });
}

void TextUploader::start(const QList<DeviceText> &texts)
{
    m_texts = texts;
    m_result = UploadResult();
    m_result.total = int(texts.size());
    m_running = true;
    m_cancelled = false;
    uploadNext();
}

void TextUploader::uploadNext()
{
    if (m_result.uploaded == m_result.total) {
        finish(UploadResult::Outcome::Done);
        return;
    }
    if (m_cancelled) {
        finish(UploadResult::Outcome::Cancelled);
        return;
    }
    const DeviceText &text = m_texts.at(m_result.uploaded);
    // Only a device that waits for nothing takes an upload: an answer still due to another
    // upload would be taken for this one's.
    if (m_link->state() != LinkState::ShowingGps) {
        fail(QStringLiteral("not sent: ")
             + (m_link->isConnected()
                    ? QStringLiteral("the device has not answered the last upload yet.")
                    : m_link->notConnectedReason()));
        return;
    }
    if (text.kind == TextKind::Pulse)
        m_link->uploadNamedPulse(text.text);
    else
        m_link->uploadEvent(text.text);
    m_waiting = true;
    m_answerTimer->start(m_answerTimeout);
    emit uploading(m_result.uploaded + 1, m_result.total, text.path);
}

void TextUploader::answered()
{
    m_waiting = false;
    m_answerTimer->stop();
    ++m_result.uploaded;
    // Once every handler of this answer has run.
    QTimer::singleShot(0, this, &TextUploader::uploadNext);
}

void TextUploader::fail(const QString &problem)
{
    m_result.failedPath = m_texts.at(m_result.uploaded).path;
    m_result.problem = problem;
    finish(UploadResult::Outcome::Failed);
}

void TextUploader::finish(UploadResult::Outcome outcome)
{
    m_waiting = false;
    m_answerTimer->stop();
    m_running = false;
    m_result.outcome = outcome;
    emit finished(m_result);
}
