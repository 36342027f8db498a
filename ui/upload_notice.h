#pragma once

#include <QObject>

class DeviceLink;
class QLabel;

// The notice of a work window: "Sending" while an upload waits, "Upload completed" once the
// device has answered one, and "Not confirmed" when the device went away before answering.
class UploadNotice : public QObject
{
    Q_OBJECT
public:
    UploadNotice(QLabel *label, DeviceLink *link);

    void showSending();
    void clear();

private:
    QLabel *m_label;
};
