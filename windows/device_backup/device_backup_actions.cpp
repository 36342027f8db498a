/*
 * Gives a window two context-menu actions. Back Up writes every text in the link's store into a
 * new folder. Restore reads such a folder and uploads its texts through a TextUploader. Both first
 * check notReadyReason and remember the parent of the last folder chosen. A restore runs
 * asynchronously: restore() opens a modal progress dialog and starts the uploader. The uploader's
 * uploading and checking signals update that dialog. Its finished signal, deferred to the next
 * event-loop pass, reaches restoreFinished, which closes the dialog and reports the outcome.
 * m_progress is non-null only between those two steps.
 */
#include "windows/device_backup/device_backup_actions.h"

#include "core/files/device_backup.h"
#include "link/device_link.h"
#include "link/text_uploader.h"
#include "ui/error_report.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace {

QString backupCaption()
{
    return DeviceBackupActions::tr("Back Up Device");
}

QString restoreCaption()
{
    return DeviceBackupActions::tr("Restore Device");
}

// The object name lets the action be found with findChild.
QAction *makeAction(QObject *parent, const char *name, const QString &text)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

DeviceBackupActions::DeviceBackupActions(DeviceLink *link, QWidget *window)
    : QObject(window)
    , backupAction(makeAction(this, "Action_BackUpDevice", tr("Back Up Device...")))
    , restoreAction(makeAction(this, "Action_RestoreDevice", tr("Restore Device...")))
    , m_link(link)
    , m_window(window)
    , m_uploader(new TextUploader(link, this))
    , m_folder(QDir::homePath())
{
    connect(backupAction, &QAction::triggered, this, Guarded([this] { backup(); }));
    connect(restoreAction, &QAction::triggered, this, Guarded([this] { restore(); }));
    // The value is position minus one, the count of texts already done. Uploading the 3rd of 10
    // sets 2 out of the dialog's maximum of 10. m_plan stays at the top of the label throughout.
    connect(m_uploader, &TextUploader::uploading, this,
            [this](int position, int total, const QString &path) {
                m_progress->setValue(position - 1);
                m_progress->setLabelText(
                    m_plan + QStringLiteral("\n\n")
                    + tr("Uploading %1 of %2:\n%3").arg(position).arg(total).arg(path));
            });
    connect(m_uploader, &TextUploader::checking, this, [this] {
        m_progress->setLabelText(tr("Listing the device again to check what it holds..."));
    });
    // The result is captured by value, so the deferred call owns its own copy.
    connect(m_uploader, &TextUploader::finished, this, [this](const UploadResult &result) {
        // Told once the link has finished with the answer or the loss that ended the run.
        QTimer::singleShot(0, this, Guarded([this, result] { restoreFinished(result); }));
    });
}

void DeviceBackupActions::addTo(QWidget *widget)
{
    // A separator is added only after existing actions, so a widget with none gets no leading
    // line.
    if (!widget->actions().isEmpty()) {
        auto *separator = new QAction(this);
        separator->setSeparator(true);
        widget->addAction(separator);
    }
    widget->addAction(backupAction);
    widget->addAction(restoreAction);
    // With this policy the widget's actions form its right-click menu.
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString DeviceBackupActions::notReadyReason() const
{
    // The link is asked first and the uploader second. An empty result means both are idle.
    if (!m_link->isIdle())
        return m_link->notIdleReason();
    if (m_uploader->isRunning())
        return tr("The device has not answered the last upload yet.");
    return {};
}

void DeviceBackupActions::backup()
{
    if (const QString reason = notReadyReason(); !reason.isEmpty()) {
        ShowWarning(m_window, backupCaption(),
                    reason + QLatin1Char(' ') + tr("Nothing was saved."));
        return;
    }
    const QString folder =
        ChooseNewFolder(m_window, tr("Back Up Device: a new or empty folder"), m_folder);
    if (folder.isEmpty())
        return;
    // The next dialog opens in the chosen folder's parent: choosing /home/u/backups/b1 leaves
    // /home/u/backups.
    m_folder = QFileInfo(folder).path();
    try {
        // WriteBackup reports failure as a LuxoraError, caught below. The summary's lists and
        // counts feed the messages.
        const BackupSummary summary = WriteBackup(m_link->store(), folder);
        QString saved = tr("The device's %1 pulses and %2 sequence are saved in %3.")
                            .arg(summary.pulses.size())
                            .arg(summary.events.size())
                            .arg(QDir::toNativeSeparators(folder));
        if (!summary.numberedFiles.isEmpty()) {
            saved += QLatin1Char(' ')
                + tr("Some pulses share a name; each is kept, these under a numbered file "
                     "name: %1.")
                      .arg(summary.numberedFiles.join(QStringLiteral(", ")));
        }
        // Any warning turns the information box into a warning box, with the saved line kept
        // first.
        QString warnings;
        if (summary.notSaved > 0) {
            warnings += tr("\n\nThe device listed %1 texts more, which LUXORA cannot hold "
                           "(20 at most): they were not saved.")
                            .arg(summary.notSaved);
        }
        if (!summary.unrestorable.isEmpty()) {
            warnings += tr("\n\nRestore would refuse this backup as it stands, the device's "
                           "texts being saved as they are: %1")
                            .arg(ProblemsText(summary.unrestorable));
        }
        if (!summary.unsyncedReason.isEmpty())
            warnings += tr("\n\nIts name may not last a power cut: %1").arg(summary.unsyncedReason);
        if (warnings.isEmpty())
            ShowInformation(m_window, backupCaption(), saved);
        else
            ShowWarning(m_window, backupCaption(), saved + warnings);
    } catch (const LuxoraError &error) {
        ShowWarning(m_window, backupCaption(),
                    error.message() + QStringLiteral("\n\n") + tr("Nothing was saved."));
    }
}

void DeviceBackupActions::restore()
{
    if (const QString reason = notReadyReason(); !reason.isEmpty()) {
        ShowWarning(m_window, restoreCaption(),
                    reason + QLatin1Char(' ') + tr("Nothing was sent."));
        return;
    }
    const QString folder = ChooseFolder(m_window, restoreCaption(), m_folder);
    if (folder.isEmpty())
        return;
    m_folder = QFileInfo(folder).path();
    // Reading, the room check and the plan all come before anything is sent. Any LuxoraError among
    // them returns before the dialog or the uploader starts.
    QList<DeviceText> texts;
    try {
        texts = ReadBackupFolder(folder);
        CheckDeviceRoom(m_link->store(), texts);
        m_plan = PlanRestore(m_link->store(), texts).description();
    } catch (const LuxoraError &error) {
        ShowWarning(m_window, restoreCaption(),
                    error.message() + QStringLiteral("\n\n") + tr("Nothing was sent."));
        return;
    }

    // The range counts texts, and the uploading handler sets the number done so far.
    m_progress = new QProgressDialog(QString(), tr("Cancel"), 0, int(texts.size()), m_window);
    m_progress->setObjectName(QStringLiteral("RestoreProgress"));
    m_progress->setWindowTitle(restoreCaption());
    // The windows' own commands wait until the restore is over.
    m_progress->setWindowModality(Qt::ApplicationModal);
    // With auto close and auto reset off, the dialog stays open even at its maximum. Only
    // restoreFinished closes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    // Cancelling hides a QProgressDialog, so it is shown again to say the stop waits for the
    // device's answer.
    connect(m_progress, &QProgressDialog::canceled, m_uploader, [this] {
        m_uploader->cancel();
        // Shown until the upload under way is answered.
        m_progress->show();
        m_progress->setLabelText(tr("Stopping once the device has answered the "
                                    "upload under way..."));
    });
    m_progress->show();
    // start returns at once; the run ends in restoreFinished.
    m_uploader->start(texts);
}

void DeviceBackupActions::restoreFinished(const UploadResult &result)
{
    // The pointer is cleared once the dialog is scheduled for deletion, so the next restore builds
    // a fresh one.
    m_progress->close();
    m_progress->deleteLater();
    m_progress = nullptr;
    // Done covers a completed run, succeeded or not. Cancelled is reported as information. Failed
    // is a warning naming the text where the run stopped.
    switch (result.outcome) {
    case UploadResult::Outcome::Done:
        if (result.succeeded()) {
            ShowInformation(m_window, restoreCaption(),
                            tr("All %1 texts were uploaded, and the device holds each as sent.")
                                .arg(result.total));
        } else {
            ShowWarning(m_window, restoreCaption(), result.summary());
        }
        break;
    case UploadResult::Outcome::Cancelled:
        ShowInformation(m_window, restoreCaption(), result.summary());
        break;
    case UploadResult::Outcome::Failed:
        ShowWarning(m_window, restoreCaption(),
                    tr("The restore stopped at %1\n\n%2").arg(result.failedPath, result.summary()));
        break;
    }
}
