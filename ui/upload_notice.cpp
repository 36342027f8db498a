#include "ui/upload_notice.h"

#include "link/device_link.h"

#include <QLabel>

namespace {
const QString kSending = QStringLiteral("Sending");
}

UploadNotice::UploadNotice(QLabel *label, DeviceLink *link)
    : QObject(label)
    , m_label(label)
{
    connect(link, &DeviceLink::uploadAnswered, this,
            [this] { m_label->setText(QStringLiteral("Upload completed")); });
    connect(link, &DeviceLink::lost, this, [this] {
        if (m_label->text() == kSending)
            m_label->setText(QStringLiteral("Not confirmed"));
    });
}

void UploadNotice::showSending()
{
    m_label->setText(kSending);
}

void UploadNotice::clear()
{
    m_label->setText(QString());
}
