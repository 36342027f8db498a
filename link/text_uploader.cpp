/*
 * Runs uploads one at a time. uploadNext writes the text at index uploaded and keeps its id in
 * m_waiting; an answer matched by that id counts it and schedules the next upload, and a refusal
 * or an unconfirmed upload ends the run as Failed. stopUploading then has the device listed,
 * unless a listing is already arriving, and compareWithListing or finishUnchecked completes the
 * result before finished is emitted.
 */
#include "link/text_uploader.h"

#include "link/device_link.h"

#include <QCoreApplication>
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
    // An unchecked result gives its reason in place of notHeld, which only a completed comparison
    // fills.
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
{
    connect(m_link, &DeviceLink::uploadAnswered, this, [this](UploadId id) {
        // Id 0 means nothing is awaited, so answers with no id, or for another upload, are
        // ignored.
        if (id != 0 && id == m_waiting)
            answered();
    });
    connect(m_link, &DeviceLink::uploadNotConfirmed, this, [this](UploadId id, UploadFailure why) {
        if (id != 0 && id == m_waiting)
            notConfirmed(why);
    });
    connect(m_link, &DeviceLink::listingEnded, this, [this] {
        if (m_checking)
            compareWithListing();
    });
    connect(m_link, &DeviceLink::listingCut, this, &TextUploader::listingCut);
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
    // Checked before cancellation, so a cancel made while the last upload is out still ends as
    // Done; an empty list ends here at once as 0 of 0.
    if (m_result.uploaded == m_result.total) {
        stopUploading(UploadResult::Outcome::Done);
        return;
    }
    if (m_cancelled) {
        stopUploading(UploadResult::Outcome::Cancelled);
        return;
    }
    // uploaded is also the index of the next text: with 3 texts and 1 answered, the second text is
    // written.
    const DeviceText &text = m_texts.at(m_result.uploaded);
    // Only an idle link takes an upload: an answer still due to another upload would be taken
    // for this one's.
    const LinkOutcome sent = text.kind == TextKind::Pulse ? m_link->uploadPulseText(text.text)
                                                          : m_link->uploadEvent(text.text);
    if (!sent) {
        fail(tr("not sent: %1").arg(sent.refusal));
        return;
    }
    m_waiting = sent.id;
    emit uploading(m_result.uploaded + 1, m_result.total, text.path);
}

void TextUploader::answered()
{
    // The id is cleared first, so a repeated answer for it is not counted again.
    m_waiting = 0;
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
    // uploaded still points at the failing text, because only an answer raises it.
    m_result.failedPath = m_texts.at(m_result.uploaded).path;
    m_result.problem = problem;
    stopUploading(UploadResult::Outcome::Failed);
}

// Whatever the uploads' answers said, what the device holds is what its listing shows.
void TextUploader::stopUploading(UploadResult::Outcome outcome)
{
    m_waiting = 0;
    m_result.outcome = outcome;
    // After an unconfirmed upload the link lists the device by itself.
    if (m_link->state() != LinkState::ReceivingListing) {
        if (const LinkOutcome asked = m_link->requestListing(); !asked) {
            finishUnchecked(asked.refusal);
            return;
        }
    }
    m_checking = true;
    emit checking();
}

void TextUploader::listingCut()
{
    // A cut listing ends the run unchecked, with the link's reason.
    if (m_checking)
        finishUnchecked(m_link->listingCutReason());
}

void TextUploader::compareWithListing()
{
    const ListingStore &store = m_link->store();
    // Every text is compared, answered or not, so after Failed or Cancelled the texts that were
    // never sent may appear in notHeld.
    for (const DeviceText &text : std::as_const(m_texts)) {
        if (!store.holds(text.text))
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
    // Both flags are cleared before finished is emitted, so its handlers see the uploader idle and
    // a later listing is not compared.
    m_checking = false;
    m_running = false;
    emit finished(m_result);
}
