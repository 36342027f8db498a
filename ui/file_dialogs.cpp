#include "ui/file_dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

void setUpForFolders(QFileDialog &dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
}

// The folder dialog refuses a name that is not there yet ("Directory not found"); this one
// takes it when its parent folder exists.
class NewFolderDialog : public QFileDialog
{
public:
    NewFolderDialog(QWidget *parent, const QString &caption, const QString &folder)
        : QFileDialog(parent, caption, folder)
    {
        setUpForFolders(*this);
        // Qt's own dialog turns its Choose button off for a name not there yet; a platform's
        // dialog has none of these parts, and its own way to make a folder.
        auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (name == nullptr || buttons == nullptr
            || buttons->button(QDialogButtonBox::Open) == nullptr)
            return;
        // After the dialog's own reaction to the same changes.
        const auto allowNew = [this, buttons] {
            if (isNewFolder())
                buttons->button(QDialogButtonBox::Open)->setEnabled(true);
        };
        connect(name, &QLineEdit::textChanged, this, allowNew);
        connect(this, &QFileDialog::directoryEntered, this, allowNew);
    }

    void accept() override
    {
        if (isNewFolder())
            QDialog::accept();
        else
            QFileDialog::accept();
    }

private:
    // One name typed, of nothing there yet, in a folder that is there.
    [[nodiscard]] bool isNewFolder() const
    {
        const QStringList typed = selectedFiles();
        if (typed.size() != 1)
            return false;
        const QFileInfo folder(typed.constFirst());
        return !folder.exists() && QFileInfo(folder.absolutePath()).isDir();
    }
};

FileDialogHook &installedHook()
{
    static FileDialogHook hook;
    return hook;
}

QString chosen(QFileDialog &dialog)
{
    if (installedHook())
        return installedHook()(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ChooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

QString ChooseFileToSave(QWidget *parent, const QString &caption, const QString &proposedPath,
                         const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposedPath);
    return chosen(dialog);
}

QString ChooseFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    QFileDialog dialog(parent, caption, folder);
    setUpForFolders(dialog);
    return chosen(dialog);
}

QString ChooseNewFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    NewFolderDialog dialog(parent, caption, folder);
    return chosen(dialog);
}

void SetFileDialogHook(FileDialogHook hook)
{
    installedHook() = std::move(hook);
}
