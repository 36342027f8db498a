// New, Rename and Delete: the pulses the device holds.
#include "windows/pulse_design/pulse_design.h"

#include "core/protocol/pulse_names.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "link/device_link.h"
#include "ui/connected_check.h"
#include "ui/message_boxes.h"
#include "windows/new_pulse/new_pulse.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringListModel>

namespace {
// A name the device can take, told to the operator when not.
bool AcceptableName(QWidget *parent, const QString &caption, const QString &name)
{
    const QString problem = PulseNameProblem(name);
    if (problem.isEmpty())
        return true;
    ShowWarning(parent, caption, problem);
    return false;
}
} // namespace

bool TForm_PulseDesign::firedBySequence(const QString &name) const
{
    return QString::fromUtf8(EventPulseName(m_link->store().eventText())) == name;
}

// Shows the name dialog; gives the name entered with Enter, or an empty text.
QString TForm_PulseDesign::askPulseName(const QString &caption)
{
    m_nameDialog->setWindowTitle(caption);
    m_nameDialog->exec();
    return m_nameDialog->EnteredName;
}

QString TForm_PulseDesign::newPulseName(const QString &caption, const QString &dialogCaption,
                                        const QString &proposed)
{
    if (!proposed.isEmpty())
        m_nameDialog->setName(proposed);
    const QString name = askPulseName(dialogCaption);
    if (name.isEmpty() || !AcceptableName(this, caption, name))
        return {};
    if (m_link->pulseNames()->stringList().contains(name)) {
        ShowWarning(this, caption, tr("This file already exists"));
        return {};
    }
    if (m_link->store().isFull()) {
        ShowWarning(this, caption,
                    tr("The device holds %1 texts, as many as it can: delete a "
                       "pulse before making a new one.")
                        .arg(ListingStore::kCount));
        return {};
    }
    // The device may have gone, or an upload begun, while the dialog was open.
    if (!CheckIdle(this, *m_link, caption))
        return {};
    return name;
}

bool TForm_PulseDesign::uploadAsNewPulse(const QString &name, const std::function<void()> &upload)
{
    // The list gains the name once the device has answered: until then it holds no such pulse.
    NewPulsePending = true;
    m_newPulseName = name;
    const auto done = [this] {
        const bool sent = !NewPulsePending;
        NewPulsePending = false;
        m_newPulseName.clear();
        return sent;
    };
    try {
        upload();
    } catch (...) {
        done();
        throw;
    }
    return done();
}

void TForm_PulseDesign::SpeedButton_NewClick()
{
    const QString caption = tr("New file");
    if (!CheckIdle(this, *m_link, caption))
        return;
    const QString name = newPulseName(caption, tr("New Pulse"));
    if (!name.isEmpty())
        uploadAsNewPulse(name, [this] { SpeedButton_SendClick(); });
}

// The pulse as the device holds it, its text identical apart from the name; the copy is then
// the pulse shown, as New shows its pulse.
void TForm_PulseDesign::duplicatePulse()
{
    const QString caption = tr("Duplicate pulse");
    if (!CheckIdle(this, *m_link, caption))
        return;
    if (!CurrentPulseLineValid()) {
        ShowWarning(this, caption, tr("Choose the pulse to duplicate first."));
        return;
    }
    const ListingStore &store = m_link->store();
    const QByteArray deviceText = store.ReceivedLines()[store.pulseLine(SelectedPulse)];
    if (m_draft.differsFrom(deviceText)
        && !AskYesNo(this, caption,
                     tr("The pulse shown has changes the device does not hold. Duplicate copies "
                        "the pulse as the device holds it, and the changes are not kept. "
                        "Continue ?")))
        return;
    const QString name =
        newPulseName(caption, tr("Duplicate Pulse"), ComboBox_FichiersImp->currentText());
    if (name.isEmpty())
        return;
    const std::optional<QByteArray> copy = RenamedPulseText(deviceText, name.toUtf8());
    if (!copy) {
        ShowWarning(this, caption,
                    tr("The device's text of this pulse has no name line to change."));
        return;
    }
    if (uploadAsNewPulse(name, [this, &copy] { sendUpload(*copy); }))
        startOver(PulseDraft::fromText(*copy));
}

void TForm_PulseDesign::SpeedButton_RenameClick()
{
    const QString caption = tr("Rename pulse");
    if (!CheckIdle(this, *m_link, caption))
        return;
    if (!CurrentPulseLineValid()) {
        ShowWarning(this, caption, tr("Choose the pulse to rename first."));
        return;
    }
    const QString oldName = ComboBox_FichiersImp->currentText();
    m_nameDialog->setName(oldName);
    const QString name = askPulseName(tr("Rename Pulse"));
    if (name.isEmpty() || !AcceptableName(this, caption, name))
        return;
    if (m_link->pulseNames()->stringList().contains(name)) {
        ShowWarning(this, caption, tr("This pulse already exists"));
        return;
    }
    // The device's sequence would fire a pulse it no longer holds.
    if (firedBySequence(oldName)
        && !AskYesNo(this, tr("Warning"), tr("This file is used by sequence. Continue renaming ?")))
        return;
    // Composed before the erase: a pulse that cannot be uploaded is not erased either.
    const std::optional<QByteArray> text = composeUpload(name, caption);
    if (!text || !CheckIdle(this, *m_link, caption))
        return;
    if (const LinkOutcome erased = m_link->erasePulse(oldName.toUtf8()); !erased) {
        ShowWarning(this, caption, erased.refusal);
        return;
    }
    // The list takes the new name once the device has answered.
    sendUpload(*text);
}

void TForm_PulseDesign::SpeedButton_DeleteClick()
{
    const QString caption = tr("Delete file");
    if (!CheckIdle(this, *m_link, caption))
        return;
    if (!CurrentPulseLineValid()) {
        ShowWarning(this, caption, tr("Choose the pulse to delete first."));
        return;
    }
    if (!AskYesNo(this, caption, tr("This pulse file will be deleted. Continue ?"),
                  tr("Pulse: %1").arg(ComboBox_FichiersImp->currentText())))
        return;
    const QString name = ComboBox_FichiersImp->currentText();
    const bool fired = firedBySequence(name);
    if (fired
        && !AskYesNo(this, tr("Warning"), tr("This file is used by sequence. Continue erasing ?")))
        return;
    if (!CheckIdle(this, *m_link, caption))
        return;
    // A pulse the device was not told to erase stays listed.
    if (const LinkOutcome erased = m_link->erasePulse(name.toUtf8()); !erased) {
        ShowWarning(this, caption, erased.refusal);
        return;
    }
    if (fired)
        emit sequencePulseDeleted();
    m_link->removePulse(SelectedPulse);
    ComboBox_FichiersImp->setCurrentIndex(ComboBox_FichiersImp->count() > 0 ? 0 : -1);
    ComboBox_FichiersImpChange(this);
}
