#pragma once

#include <QObject>

class DeviceLink;
class QLabel;

// The notice of a work window: "Sending" while its upload waits, "Upload completed" once the
// device has answered an upload, and "Not confirmed", in a warning colour, when the device did
// not answer this window's upload in time or went away first.
class UploadNotice : public QObject
{
    Q_OBJECT
public:
    UploadNotice(QLabel *label, DeviceLink *link);

    void showSending();
    // "Upload completed" has been shown long enough.
    void expire();
    // A notice about an upload that no longer waits is taken away.
    void clearUnlessWaiting();

private:
    void show(const QString &text, bool warning);

    QLabel *m_label;
    DeviceLink *m_link;
    bool m_sending = false;
};
