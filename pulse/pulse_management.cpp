// New, Rename and Delete: the pulses the device holds.
#include "pulse/pulse_design.h"

#include "app/Unit_Base.h"
#include "app/message_boxes.h"
#include "pulse/new_pulse.h"
#include "pulse/pulse_names.h"
#include "pulse/pulse_text.h"
#include "sequence/build_sequence.h"
#include "sequence/event_text.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Erase command for a pulse file: for the name P1 it gives "$E<impuls/P1.imp>%".
QByteArray EraseCommand(const QString &name)
{
    return "$E<impuls/" + name.toUtf8() + ".imp>%";
}

// Shows the name dialog; gives the name entered with Enter, or an empty text.
QString AskPulseName(const QString &caption)
{
    // One dialog serves both New and Rename, so the caption is set before every exec, which blocks
    // until the dialog closes.
    Form_NewPulse->setWindowTitle(caption);
    Form_NewPulse->exec();
    return Form_NewPulse->EnteredName;
}

// A name the device can take, told to the operator when not.
bool AcceptableName(QWidget *parent, const QString &caption, const QString &name)
{
    // An empty problem text means the device can take the name; otherwise that text is the warning
    // shown.
    const QString problem = PulseNameProblem(name);
    if (problem.isEmpty())
        return true;
    ShowWarning(parent, caption, problem);
    return false;
}

// Looks in the sequence window's pulse list, which New, Rename and Delete keep alongside this
// window's list; the match is exact and case-sensitive.
bool NameTaken(const QString &name)
{
    const QComboBox *list = Form_BuildSequence->ComboBox_ImpulseFiles;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == name)
            return true;
    }
    return false;
}
} // namespace

// Reserves a store line and a list entry in both windows, then uploads through
// SpeedButton_SendClick. The reservation stays only if that call clears NewPulsePending; otherwise
// the same undo runs as after an exception.
void TForm_PulseDesign::SpeedButton_NewClick()
{
    const QString caption = QStringLiteral("New file");
    const QString name = AskPulseName(QStringLiteral("New Pulse"));
    if (name.isEmpty() || !AcceptableName(this, caption, name))
        return;
    if (NameTaken(name)) {
        ShowWarning(this, caption, QStringLiteral("This file already exists"));
        return;
    }
    // Checked before anything is reserved, so the increment below never takes LineCount past
    // StoreLines::kCount.
    if (Form_Base->LineCount >= StoreLines::kCount) {
        ShowWarning(this, caption,
                    QStringLiteral("The device holds %1 texts, as many as it can: delete a "
                                   "pulse before making a new one.")
                        .arg(StoreLines::kCount));
        return;
    }
    // Kept so that undo can put back the first pulse line and the selection exactly as they were.
    const int firstPulseLine = Form_Base->FirstPulseLine;
    const int previousEntry = ComboBox_FichiersImp->currentIndex();
    NewPulsePending = true;
    ++Form_Base->LineCount;
    // With no pulse listed, the new line becomes the first pulse line, so entry k stays line
    // FirstPulseLine + k.
    if (Form_Base->FirstPulseLine == 0)
        Form_Base->FirstPulseLine = Form_Base->LineCount;
    ComboBox_FichiersImp->addItem(name);
    ComboBox_FichiersImp->setCurrentIndex(ComboBox_FichiersImp->count() - 1);
    QComboBox *const sequencePulses = Form_BuildSequence->ComboBox_ImpulseFiles;
    sequencePulses->addItem(name);

    // An Update that refuses or fails leaves no reserved line and no entry behind.
    const auto undo = [&] {
        NewPulsePending = false;
        --Form_Base->LineCount;
        Form_Base->FirstPulseLine = firstPulseLine;
        // Removes the last entries, the ones added above, and selects again the entry current
        // before New.
        ComboBox_FichiersImp->removeItem(ComboBox_FichiersImp->count() - 1);
        ComboBox_FichiersImp->setCurrentIndex(previousEntry);
        sequencePulses->removeItem(sequencePulses->count() - 1);
    };
    try {
        SpeedButton_SendClick();
    } catch (...) {
        undo();
        // Rethrown after undo so the caller still receives the error.
        throw;
    }
    if (NewPulsePending)
        undo();
}

// Changes the name in both lists in place, erases the old file on the device, then uploads the
// pulse again under the new name.
void TForm_PulseDesign::SpeedButton_RenameClick()
{
    const QString caption = QStringLiteral("Rename pulse");
    if (!CurrentPulseLineValid()) {
        ShowWarning(this, caption, QStringLiteral("Choose the pulse to rename first."));
        return;
    }
    const QString oldName = ComboBox_FichiersImp->currentText();
    // The dialog opens with the old name, ready to edit.
    Form_NewPulse->Edit_Name->setText(oldName);
    const QString name = AskPulseName(QStringLiteral("Rename Pulse"));
    if (name.isEmpty() || !AcceptableName(this, caption, name))
        return;
    // The old name is still listed, so keeping the same name counts as taken and is refused.
    if (NameTaken(name)) {
        ShowWarning(this, caption, QStringLiteral("This pulse already exists"));
        return;
    }
    // SelectedPulse indexes both lists, which relies on both lists holding the pulses in the same
    // order.
    ComboBox_FichiersImp->setItemText(SelectedPulse, name);
    ComboBox_FichiersImp->setCurrentIndex(SelectedPulse);
    Form_BuildSequence->ComboBox_ImpulseFiles->setItemText(SelectedPulse, name);
    // The erase command goes out before the upload of the renamed pulse.
    Form_Base->Send(EraseCommand(oldName));
    SpeedButton_SendClick();
}

void TForm_PulseDesign::SpeedButton_DeleteClick()
{
    if (!CurrentPulseLineValid()) {
        ShowWarning(this, QStringLiteral("Delete file"),
                    QStringLiteral("Choose the pulse to delete first."));
        return;
    }
    if (!AskYesNo(this, QStringLiteral("Delete file"),
                  QStringLiteral("This pulse file will be deleted. Continue ?")))
        return;
    const QString name = ComboBox_FichiersImp->currentText();

    StoreLines &lines = Form_Base->ReceivedLines;
    // A full copy of the store and its count, so refusing the sequence warning below restores
    // everything.
    const StoreLines kept = lines;
    const int keptCount = Form_Base->LineCount;
    for (int line = Form_Base->FirstPulseLine + SelectedPulse; line < Form_Base->LineCount; ++line)
        lines[line] = lines[line + 1];
    lines[Form_Base->LineCount] = QByteArray();
    --Form_Base->LineCount;

    QComboBox *const sequencePulses = Form_BuildSequence->ComboBox_ImpulseFiles;
    if (QString::fromUtf8(EventPulseName(lines[1])) == name) {
        if (!AskYesNo(this, QStringLiteral("Warning"),
                      QStringLiteral("This file is used by sequence. Continue erasing ?"))) {
            lines = kept;
            Form_Base->LineCount = keptCount;
            return;
        }
        // With no current entry, the choice read below is empty, so the deleted pulse is not
        // selected again in the sequence list.
        sequencePulses->setCurrentIndex(-1);
    }
    Form_Base->Send(EraseCommand(name));

    const QString sequenceChoice = sequencePulses->currentText();
    ComboBox_FichiersImp->clear();
    sequencePulses->clear();
    // When FirstPulseLine is 0, meaning no pulse is listed, the line >= 1 test ends the loop at
    // once and both lists stay empty.
    for (int line = Form_Base->FirstPulseLine; line >= 1 && line <= Form_Base->LineCount; ++line) {
        const QString pulse = QString::fromUtf8(PulseNameFromText(lines[line]));
        ComboBox_FichiersImp->addItem(pulse);
        sequencePulses->addItem(pulse);
    }
    // The sequence choice is restored by name; if that name is gone, findText gives -1 and nothing
    // is selected.
    sequencePulses->setCurrentIndex(sequencePulses->findText(sequenceChoice));
    ComboBox_FichiersImp->setCurrentIndex(ComboBox_FichiersImp->count() > 0 ? 0 : -1);
    // Makes the first remaining pulse current and runs the change handler so the window shows it.
    ComboBox_FichiersImpChange(this);
}
