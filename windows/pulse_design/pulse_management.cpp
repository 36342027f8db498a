/*
 * Carries out New, Duplicate, Rename and Delete of the device's pulses for the pulse window. Each
 * action first checks that the link is idle; those acting on a listed pulse take the chosen one
 * and keep its listed text. Names go through the shared name dialog, and after the dialogs and
 * questions the link is checked again, along with the listing for a listed pulse, since either can
 * change while a dialog is open. Uploads go through the window's sendUpload, erasures through the
 * link.
 */
#include "windows/pulse_design/pulse_management.h"

#include "core/protocol/pulse_names.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "link/device_link.h"
#include "ui/connected_check.h"
#include "ui/error_report.h"
#include "ui/message_boxes.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>

namespace {
// Whatever the action asked or told, the operator goes on in the pulse window, its shortcuts
// working.
struct FocusBack
{
    QWidget *window;
    // Runs on every way out of an action, early refusals and exceptions included, so the window is
    // activated again each time.
    ~FocusBack() { window->activateWindow(); }
};
} // namespace

PulseManagement::PulseManagement(TForm_PulseDesign *window, DeviceLink *link)
    : QObject(window)
    , duplicateAction(new QAction(tr("Duplicate Pulse..."), this))
    , m_window(window)
    , m_link(link)
{
    duplicateAction->setObjectName(QStringLiteral("Action_DuplicatePulse"));
    duplicateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(duplicateAction, &QAction::triggered, this, Guarded([this] { duplicatePulse(); }));
}

bool PulseManagement::firedBySequence(const QString &name) const
{
    // The sequence's pulse is read from the device's stored event text, not from the sequence
    // window's unsent fields.
    return QString::fromUtf8(EventPulseName(m_link->store().eventText())) == name;
}

QString PulseManagement::askPulseName(const QString &dialogCaption,
                                      const std::function<bool(const QString &)> &acceptable)
{
    m_nameDialog->setWindowTitle(dialogCaption);
    // A refused name comes back in the dialog, to be corrected rather than typed again.
    for (;;) {
        m_nameDialog->exec();
        const QString name = m_nameDialog->EnteredName;
        if (name.isEmpty() || acceptable(name))
            return name;
    }
}

bool PulseManagement::untakenName(const QString &caption, const QString &name,
                                  const QString &refusal)
{
    // pulseEntry gives a negative index for a name not listed.
    if (m_link->store().pulseEntry(name) < 0)
        return true;
    ShowWarning(m_window, caption, refusal);
    return false;
}

bool PulseManagement::acceptableName(const QString &caption, const QString &name)
{
    const QString problem = PulseNameProblem(name);
    if (problem.isEmpty())
        return true;
    ShowWarning(m_window, caption, problem);
    return false;
}

QString PulseManagement::newPulseName(const QString &caption, const QString &dialogCaption,
                                      const QString &proposed)
{
    // With no proposal the dialog keeps whatever name it holds.
    if (!proposed.isEmpty())
        m_nameDialog->setName(proposed);
    // The device's name rules are checked first, then the listing; && stops at the first refusal,
    // so only one warning shows.
    const QString name = askPulseName(dialogCaption, [&](const QString &typed) {
        return acceptableName(caption, typed)
            && untakenName(caption, typed, tr("This file already exists"));
    });
    if (name.isEmpty())
        return {};
    if (m_link->store().isFull()) {
        ShowWarning(m_window, caption,
                    tr("The device holds %1 texts, as many as it can: delete a "
                       "pulse before making a new one.")
                        .arg(ListingStore::kCount));
        return {};
    }
    // The device may have gone, or an upload begun, while the dialog was open.
    if (!CheckIdle(m_window, *m_link, caption))
        return {};
    return name;
}

bool PulseManagement::takeChosen(const QString &caption, const QString &nothingChosen,
                                 ListedPulse &pulse)
{
    const std::optional<ListedPulse> chosen = m_window->chosenPulse();
    if (!chosen) {
        ShowWarning(m_window, caption, nothingChosen);
        return false;
    }
    // Copied now, so stillThere can later compare it with the listing as it stands then.
    pulse = *chosen;
    return true;
}

bool PulseManagement::stillThere(const QString &caption, const ListedPulse &pulse)
{
    if (m_window->stillListed(pulse))
        return true;
    ShowWarning(m_window, caption,
                tr("The device listed its pulses again meanwhile, and the pulse %1 is no longer "
                   "there as it was. Nothing was sent.")
                    .arg(pulse.name));
    return false;
}

void PulseManagement::newPulse()
{
    const FocusBack back {m_window};
    const QString caption = tr("New file");
    // Checked before the dialog, so the operator is not asked for a name that could not be sent.
    if (!CheckIdle(m_window, *m_link, caption))
        return;
    const QString name = newPulseName(caption, tr("New Pulse"));
    if (name.isEmpty())
        return;
    // Nothing is sent when composeUpload yields no text; Rename passes the erased pulse's entry as
    // the second argument, a new pulse has none.
    if (const std::optional<QByteArray> text = m_window->composeUpload(name, caption))
        m_window->sendUpload(*text, std::nullopt);
}

// The pulse as the device holds it, its text identical apart from the name; the copy is then
// the pulse shown, as New shows its pulse.
void PulseManagement::duplicatePulse()
{
    const FocusBack back {m_window};
    const QString caption = tr("Duplicate pulse");
    ListedPulse pulse;
    if (!CheckIdle(m_window, *m_link, caption)
        || !takeChosen(caption, tr("Choose the pulse to duplicate first."), pulse))
        return;
    // Asked only when the shown pulse has unsent changes, which are lost once the copy is shown.
    if (m_window->hasUnsentWork()
        && !AskYesNo(m_window, caption,
                     tr("The pulse shown has changes the device does not hold. Duplicate copies "
                        "the pulse as the device holds it, and the changes are not kept. "
                        "Continue ?")))
        return;
    // The dialog opens on the chosen pulse's name, which untakenName refuses while that pulse is
    // listed, so the operator edits it into a new one.
    const QString name = newPulseName(caption, tr("Duplicate Pulse"), pulse.name);
    // The copy is made from the text taken before the dialog, which must still be the device's.
    if (name.isEmpty() || !stillThere(caption, pulse))
        return;
    // The device's text with only its name line changed; empty when it has no name line.
    const std::optional<QByteArray> copy = RenamedPulseText(pulse.text, name.toUtf8());
    if (!copy) {
        ShowWarning(m_window, caption,
                    tr("The device's text of this pulse has no name line to change."));
        return;
    }
    // No entry to replace: the copy is added as a new pulse.
    m_window->sendUpload(*copy, std::nullopt, TForm_PulseDesign::ShowSent);
}

void PulseManagement::renamePulse()
{
    const FocusBack back {m_window};
    const QString caption = tr("Rename pulse");
    ListedPulse pulse;
    if (!CheckIdle(m_window, *m_link, caption)
        || !takeChosen(caption, tr("Choose the pulse to rename first."), pulse))
        return;
    // The editor's session marks what is shown; a different session once the name is in hand means
    // a listing replaced the shown pulse meanwhile.
    const int session = m_window->editor().session();
    m_nameDialog->setName(pulse.name);
    // Unlike New, a full device is not refused: the rename erases one pulse before uploading one.
    const QString name = askPulseName(tr("Rename Pulse"), [&](const QString &typed) {
        return acceptableName(caption, typed)
            && untakenName(caption, typed, tr("This pulse already exists"));
    });
    if (name.isEmpty())
        return;
    // The device's sequence would fire a pulse it no longer holds.
    if (firedBySequence(pulse.name)
        && !AskYesNo(m_window, tr("Warning"),
                     tr("This file is used by sequence. Continue renaming ?")))
        return;
    if (!stillThere(caption, pulse))
        return;
    // Composed before the erase: a pulse that cannot be uploaded is not erased either. A pulse
    // no longer shown (a listing chose another meanwhile) takes only its new name.
    const std::optional<QByteArray> text = m_window->editor().session() == session
        ? m_window->composeUpload(name, caption)
        : RenamedPulseText(pulse.text, name.toUtf8());
    // Only the listed-text path warns here, chosen by the same session test as above.
    if (!text) {
        if (m_window->editor().session() != session)
            ShowWarning(m_window, caption,
                        tr("The device's text of this pulse has no name line to change."));
        return;
    }
    // Checked again after the composing and the sequence question, right before the erase.
    if (!CheckIdle(m_window, *m_link, caption))
        return;
    // Taken before the erase, while the old name is still listed, so the upload can take its place
    // in the list.
    const int entry = m_link->store().pulseEntry(pulse.name);
    // A refused erase stops here: nothing is uploaded and the pulse keeps its old name.
    if (const LinkOutcome erased = m_link->erasePulse(pulse.name.toUtf8()); !erased) {
        ShowWarning(m_window, caption, erased.refusal);
        return;
    }
    // The list takes the new name once the device has answered.
    m_window->sendUpload(*text, entry);
}

void PulseManagement::deletePulse()
{
    const FocusBack back {m_window};
    const QString caption = tr("Delete file");
    ListedPulse pulse;
    if (!CheckIdle(m_window, *m_link, caption)
        || !takeChosen(caption, tr("Choose the pulse to delete first."), pulse))
        return;
    if (!AskYesNo(m_window, caption, tr("This pulse file will be deleted. Continue ?"),
                  tr("Pulse: %1").arg(pulse.name)))
        return;
    // Taken once and used twice: for the question and, after the erase, for sequencePulseDeleted.
    const bool fired = firedBySequence(pulse.name);
    if (fired
        && !AskYesNo(m_window, tr("Warning"),
                     tr("This file is used by sequence. Continue erasing ?")))
        return;
    // Both checks again after the questions, as the link or the listing may have changed while
    // they were open.
    if (!CheckIdle(m_window, *m_link, caption) || !stillThere(caption, pulse))
        return;
    // A pulse the device was not told to erase stays listed.
    if (const LinkOutcome erased = m_link->erasePulse(pulse.name.toUtf8()); !erased) {
        ShowWarning(m_window, caption, erased.refusal);
        return;
    }
    if (fired)
        emit sequencePulseDeleted();
    // The entry is looked up by name after the erase, not kept from before the questions.
    m_link->removePulse(m_link->store().pulseEntry(pulse.name));
    // The first listed pulse is shown next, or none (-1) when the device holds no pulse any more.
    m_window->showEntry(m_link->store().pulseCount() > 0 ? 0 : -1);
}
