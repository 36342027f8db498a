#include "ui/upload_notice.h"

#include "link/device_link.h"
#include "ui/window_style.h"

#include <QLabel>

UploadNotice::UploadNotice(QLabel *label, DeviceLink *link)
    : QObject(label)
    , m_label(label)
    , m_link(link)
{
    connect(link, &DeviceLink::uploadAnswered, this,
            [this] { show(tr("Upload completed"), false); });
    connect(link, &DeviceLink::uploadNotConfirmed, this, [this] {
        if (m_sending)
            show(tr("Not confirmed"), true);
    });
}

void UploadNotice::showSending()
{
    show(tr("Sending"), false);
    m_sending = true;
}

void UploadNotice::expire()
{
    if (m_label->text() == tr("Upload completed"))
        show(QString(), false);
}

void UploadNotice::clearUnlessWaiting()
{
    const QString text = m_label->text();
    const bool aboutAnUpload = text == tr("Sending") || text == tr("Not confirmed");
    if (aboutAnUpload && !m_link->pendingUpload())
        show(QString(), false);
}

void UploadNotice::show(const QString &text, bool warning)
{
    m_sending = false;
    m_label->setText(text);
    SetTextColor(m_label, warning ? kWarningRed : kNoticeGreen);
}
