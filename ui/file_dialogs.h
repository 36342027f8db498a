#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// The usual file dialogs, run modally; each gives the chosen path, or an empty text when the
// operator cancels.
QString ChooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter);
// The proposed path's folder is shown with its name filled in; a name typed without a suffix
// gets this one.
QString ChooseFileToSave(QWidget *parent, const QString &caption, const QString &proposedPath,
                         const QString &filter, const QString &suffix);
QString ChooseFolder(QWidget *parent, const QString &caption, const QString &folder);
// An existing folder, or a new one typed by its name in a folder that exists: the new one is
// not made here, but by what the chosen path is for.
QString ChooseNewFolder(QWidget *parent, const QString &caption, const QString &folder);

// Tests may install a hook that gets each dialog, set up but not shown, and gives the answer.
using FileDialogHook = std::function<QString(const QFileDialog &)>;
void SetFileDialogHook(FileDialogHook hook);
