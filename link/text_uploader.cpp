#include "link/text_uploader.h"

#include "link/device_link.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

QString UploadResult::summary() const
{
    QString done;
    switch (outcome) {
    case Outcome::Done:
        done = QCoreApplication::translate("UploadResult", "%1 of %2 texts uploaded.")
                   .arg(uploaded)
                   .arg(total);
        break;
    case Outcome::Cancelled:
        done = QCoreApplication::translate("UploadResult", "Cancelled: %1 of %2 texts uploaded.")
                   .arg(uploaded)
                   .arg(total);
        break;
    case Outcome::Failed:
        done = QCoreApplication::translate("UploadResult",
                                           "%1: %2 (%3 of %4 texts uploaded before it).")
                   .arg(failedPath, problem)
                   .arg(uploaded)
                   .arg(total);
        break;
    }
    if (!checked)
        return done + QLatin1Char(' ')
            + QCoreApplication::translate("UploadResult",
                                          "What the device holds is not checked: %1")
                  .arg(uncheckedReason);
    if (notHeld.isEmpty())
        return done + QLatin1Char(' ')
            + QCoreApplication::translate("UploadResult", "The device holds every text as sent.");
    return done + QLatin1Char(' ')
        + QCoreApplication::translate("UploadResult", "The device does not hold as sent: %1.")
              .arg(notHeld.join(QStringLiteral(", ")));
}

TextUploader::TextUploader(DeviceLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_listingSilence(new QTimer(this))
{
    m_listingSilence->setSingleShot(true);
    m_listingSilence->setInterval(kListingSilence);
    connect(m_listingSilence, &QTimer::timeout, this,
            [this] { finishUnchecked(tr("the device stopped sending its listing.")); });
    connect(m_link, &DeviceLink::uploadAnswered, this, [this] {
        if (m_waiting)
            answered();
    });
    connect(m_link, &DeviceLink::uploadNotConfirmed, this, [this](UploadFailure why) {
        if (m_waiting)
            notConfirmed(why);
    });
    connect(m_link, &DeviceLink::packetReceived, this, [this] {
        if (m_checking)
            m_listingSilence->start();
    });
    connect(m_link, &DeviceLink::listingEnded, this, [this] {
        if (m_checking)
            compareWithListing();
    });
    connect(m_link, &DeviceLink::listingCut, this, [this] {
        if (m_checking)
            finishUnchecked(tr("the device went away during its listing."));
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
        stopUploading(UploadResult::Outcome::Done);
        return;
    }
    if (m_cancelled) {
        stopUploading(UploadResult::Outcome::Cancelled);
        return;
    }
    const DeviceText &text = m_texts.at(m_result.uploaded);
    // Only an idle link takes an upload: an answer still due to another upload would be taken
    // for this one's.
    const bool written = text.kind == TextKind::Pulse ? m_link->uploadPulseText(text.text)
                                                      : m_link->uploadEvent(text.text);
    if (!written) {
        fail(tr("not sent: %1").arg(m_link->notIdleReason()));
        return;
    }
    m_waiting = true;
    emit uploading(m_result.uploaded + 1, m_result.total, text.path);
}

void TextUploader::answered()
{
    m_waiting = false;
    ++m_result.uploaded;
    // Once every handler of this answer has run.
    QTimer::singleShot(0, this, &TextUploader::uploadNext);
}

void TextUploader::notConfirmed(UploadFailure why)
{
    fail(why == UploadFailure::NoAnswer
             ? tr("the device did not answer the upload within %1 s")
                   .arg(std::chrono::duration<double>(DeviceLink::kAnswerTimeout).count())
             : tr("the device went away before it answered the upload"));
}

void TextUploader::fail(const QString &problem)
{
    m_result.failedPath = m_texts.at(m_result.uploaded).path;
    m_result.problem = problem;
    stopUploading(UploadResult::Outcome::Failed);
}

// Whatever the uploads' answers said, what the device holds is what its listing shows.
void TextUploader::stopUploading(UploadResult::Outcome outcome)
{
    m_waiting = false;
    m_result.outcome = outcome;
    if (!m_link->requestListing()) {
        finishUnchecked(m_link->notIdleReason());
        return;
    }
    m_checking = true;
    m_listingSilence->start();
    emit checking();
}

void TextUploader::compareWithListing()
{
    const ListingStore &store = m_link->store();
    QSet<QByteArray> held;
    for (int line = 1; line <= store.LineCount(); ++line)
        held.insert(store.ReceivedLines()[line]);
    for (const DeviceText &text : std::as_const(m_texts)) {
        if (!held.contains(text.text))
            m_result.notHeld << text.path;
    }
    m_result.checked = true;
    finish();
}

void TextUploader::finishUnchecked(const QString &reason)
{
    m_result.checked = false;
    m_result.uncheckedReason = reason;
    finish();
}

void TextUploader::finish()
{
    m_checking = false;
    m_listingSilence->stop();
    m_running = false;
    emit finished(m_result);
}
