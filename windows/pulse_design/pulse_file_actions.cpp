/*
 * Builds the Save Pulse and Load Pulse actions on the pulse window and carries them out through
 * file dialogs. Save proposes a file named after the chosen pulse, takes the pulse name back from
 * the file name, and checks that name and the design's text before writing. Load reads a pulse
 * file and hands its text to the window's loadDesign. Both remember the folder of the last file
 * chosen, and a refusal ends in a warning.
 */
#include "windows/pulse_design/pulse_file_actions.h"

#include "core/files/device_files.h"
#include "core/files/text_checks.h"
#include "core/protocol/device_layout.h"
#include "core/protocol/pulse_names.h"
#include "ui/error_report.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

QString saveCaption()
{
    return PulseFileActions::tr("Save Pulse");
}

QString loadCaption()
{
    return PulseFileActions::tr("Load Pulse");
}

QString pulseFilter()
{
    return PulseFileActions::tr("Pulse files (*.imp);;All files (*)");
}

// Built once from kPulseExtension: save both appends it to the proposal and strips it from the
// chosen name.
const QString kPulseSuffix = QString::fromLatin1(kPulseExtension);

QAction *makeAction(QObject *parent, const char *name, const QString &text,
                    QKeySequence::StandardKey key)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
}

} // namespace

PulseFileActions::PulseFileActions(TForm_PulseDesign *window)
    : QObject(window)
    , saveAction(makeAction(this, "Action_SavePulse", tr("Save Pulse..."), QKeySequence::Save))
    , loadAction(makeAction(this, "Action_LoadPulse", tr("Load Pulse..."), QKeySequence::Open))
    , m_window(window)
    , m_folder(QDir::homePath())
{
    window->addAction(saveAction);
    window->addAction(loadAction);
    // With this policy the actions added to the window make up its right-click menu.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(saveAction, &QAction::triggered, this, Guarded([this] { save(); }));
    connect(loadAction, &QAction::triggered, this, Guarded([this] { load(); }));
}

// The file is named after the pulse it holds, as the device names its files: FLASH.imp holds
// the pulse FLASH (a name without ".imp" is the pulse's whole).
void PulseFileActions::save()
{
    const QString current = m_window->chosenName();
    // With no pulse chosen the proposal falls back to PULSE plus the suffix, in the last folder
    // used.
    const QString proposed = QDir(m_folder).filePath(
        (current.isEmpty() ? QStringLiteral("PULSE") : current) + kPulseSuffix);
    const QString path =
        ChooseFileToSave(m_window, saveCaption(), proposed, pulseFilter(), QStringLiteral("imp"));
    if (path.isEmpty())
        return;
    // The folder is remembered even if the save then fails.
    m_folder = QFileInfo(path).path();
    const QString fileName = QFileInfo(path).fileName();
    // FLASH.imp gives FLASH; a name chosen without the suffix is kept whole.
    const QString name =
        fileName.endsWith(kPulseSuffix) ? fileName.chopped(kPulseSuffix.size()) : fileName;
    // The name is checked before the design's text is asked for, so a refused name leaves the
    // draft untouched.
    const QString problem = PulseNameProblem(name);
    if (!problem.isEmpty()) {
        ShowWarning(m_window, saveCaption(),
                    tr("%1: the file names the pulse it holds, and \"%2\" cannot "
                       "name a pulse. %3\n\nNothing was saved.")
                        .arg(path, name, problem));
        return;
    }
    try {
        QByteArray text;
        // An edit the draft refuses is turned into a FileError, so the report names the file.
        try {
            text = m_window->designPulseText(name.toUtf8());
        } catch (const PulseEditRefused &refused) {
            throw FileError(
                path, tr("the pulse cannot be saved as it stands: %1").arg(refused.message()));
        }
        // A file is written only if Load Pulse and restore take it back.
        if (const QString textProblem = PulseTextProblem(text); !textProblem.isEmpty())
            throw FileError(path,
                            tr("the pulse cannot be saved as it stands: %1").arg(textProblem));
        WriteTextFile(path, text);
    } catch (const LuxoraError &error) {
        ShowWarning(m_window, saveCaption(),
                    error.message() + QStringLiteral("\n\n") + tr("Nothing was saved."));
    }
}

void PulseFileActions::load()
{
    const QString path = ChooseFileToOpen(m_window, loadCaption(), m_folder, pulseFilter());
    if (path.isEmpty())
        return;
    // Remembered before reading, so the next dialog opens here even after a failed read.
    m_folder = QFileInfo(path).path();
    DeviceText pulse;
    try {
        pulse = ReadTextFile(path, TextKind::Pulse);
    } catch (const FileError &error) {
        ShowWarning(m_window, loadCaption(),
                    error.message() + QStringLiteral("\n\n") + tr("The design is left as it was."));
        return;
    }
    // A read failure returned above, so the design changes only here, through one undoable commit.
    m_window->loadDesign(pulse.text);
}
