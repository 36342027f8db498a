#pragma once

#include "link/link_state_machine.h"

#include <QObject>

class DeviceLink;
class QFontMetrics;
class QLabel;

// The notice of a work window: "Sending" while its upload waits, "Upload completed" once the
// device has answered an upload, and, in a warning colour, "Not confirmed" when the device did
// not answer this window's upload in time or went away first, followed by what the listing
// after it tells.
class UploadNotice : public QObject
{
    Q_OBJECT
public:
    UploadNotice(QLabel *label, DeviceLink *link);

    // The width the label needs for the widest of its notices.
    [[nodiscard]] static int widestNotice(const QFontMetrics &metrics);

    // This window's upload, as the link numbered it.
    void showSending(UploadId upload);
    // "Upload completed" has been shown long enough.
    void expire();
    // A notice about an upload that no longer waits is taken away.
    void clearUnlessWaiting();

private:
    enum class Shown { Nothing, Sending, Completed, NotConfirmed };

    void show(Shown shown, const QString &text, bool warning);

    QLabel *m_label;
    DeviceLink *m_link;
    Shown m_shown = Shown::Nothing;
    // This window's upload until the device's answer, or the listing after its doubt, tells.
    UploadId m_upload = 0;
};
