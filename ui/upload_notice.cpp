/*
 * Keeps a label's text and colour in step with one window's upload, driven by DeviceLink's upload
 * signals. showSending records the upload's id. An answer to it, the check after a missed
 * confirmation, or a lost device clears the id. clearUnlessWaiting can then remove a Sending or
 * Not confirmed notice. m_shown records which notice is up, so expire and clearUnlessWaiting each
 * remove only their own kinds.
 */
#include "ui/upload_notice.h"

#include "link/device_link.h"
#include "ui/window_style.h"

#include <QFontMetrics>
#include <QLabel>

UploadNotice::UploadNotice(QLabel *label, DeviceLink *link)
    : QObject(label)
    , m_label(label)
    , m_link(link)
{
    connect(link, &DeviceLink::uploadAnswered, this, [this](UploadId id) {
        if (id == m_upload)
            m_upload = 0;
        // Any answered upload shows completion, but only this window's own answer ends its wait.
        show(Shown::Completed, tr("Upload completed"), false);
    });
    connect(link, &DeviceLink::uploadNotConfirmed, this, [this](UploadId id) {
        if (id == m_upload)
            show(Shown::NotConfirmed, tr("Not confirmed"), true);
    });
    connect(link, &DeviceLink::uploadChecked, this, [this](UploadId id, bool held) {
        if (id != m_upload)
            return;
        m_upload = 0;
        show(Shown::NotConfirmed,
             held ? tr("Not confirmed, but the device holds it")
                  : tr("Not confirmed: the device does not hold it"),
             true);
    });
    // The device gone, no listing will tell what became of the upload.
    connect(link, &DeviceLink::lost, this, [this] { m_upload = 0; });
}

int UploadNotice::widestNotice(const QFontMetrics &metrics)
{
    int widest = 0;
    // Every text show() is given, so the width fits each notice.
    for (const QString &text : {tr("Sending"), tr("Upload completed"), tr("Not confirmed"),
                                tr("Not confirmed, but the device holds it"),
                                tr("Not confirmed: the device does not hold it")})
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

void UploadNotice::showSending(UploadId upload)
{
    m_upload = upload;
    show(Shown::Sending, tr("Sending"), false);
}

void UploadNotice::expire()
{
    if (m_shown == Shown::Completed)
        show(Shown::Nothing, QString(), false);
}

void UploadNotice::clearUnlessWaiting()
{
    const bool aboutAnUpload = m_shown == Shown::Sending || m_shown == Shown::NotConfirmed;
    if (aboutAnUpload && m_upload == 0)
        show(Shown::Nothing, QString(), false);
}

void UploadNotice::show(Shown shown, const QString &text, bool warning)
{
    m_shown = shown;
    m_label->setText(text);
    SetTextColor(m_label, warning ? kWarningRed : kNoticeGreen);
}
