#pragma once

#include <QObject>
#include <QString>

class DeviceLink;
class QAction;
class QProgressDialog;
class QWidget;
class TextUploader;
struct UploadResult;

// Back Up Device and Restore Device: every text of the device written into a folder, and every
// text of such a folder uploaded, one at a time, under a progress dialog that can stop between
// uploads, with a summary at the end.
class DeviceBackupActions : public QObject
{
    Q_OBJECT
public:
    // window: the parent of the dialogs.
    DeviceBackupActions(DeviceLink *link, QWidget *window);

    // Both actions in the widget's context menu, after what it holds already.
    void addTo(QWidget *widget);

    QAction *backupAction;
    QAction *restoreAction;

private:
    void backup();
    void restore();
    void restoreFinished(const UploadResult &result);
    // Why the device cannot be backed up or restored now; empty when it can.
    QString notReadyReason() const;

    DeviceLink *m_link;
    QWidget *m_window;
    TextUploader *m_uploader;
    QProgressDialog *m_progress = nullptr;
    QString m_folder;
    // What the restore under way replaces and keeps on the device.
    QString m_plan;
};
