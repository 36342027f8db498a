/*
 * Holds the draft being edited, the device's text for the chosen pulse and a linear undo history.
 * Each committed edit is pushed as a step holding the draft before and after it, and pushing drops
 * the steps that were undone. A stroke changes m_draft directly while it lasts and becomes one
 * step at endStroke; undo and redo do nothing during a stroke. startOver bumps the session counter
 * and clears the history whenever another pulse is shown.
 */
#include "core/pulse/pulse_editor.h"

PulseEditor::PulseEditor() = default;

void PulseEditor::showListed(const QString &name, const QByteArray &listedText)
{
    m_name = name;
    m_deviceText = listedText;
    m_deviceTextReadable = false;
    try {
        startOver(PulseDraft::fromText(listedText));
        // Set only after parsing succeeds; on failure the empty draft is shown and the exception
        // passed on.
        m_deviceTextReadable = true;
    } catch (...) {
        // Nothing of an unreadable pulse is shown, and nothing of the one before.
        startOver(PulseDraft::empty());
        throw;
    }
}

void PulseEditor::showNone()
{
    m_name.clear();
    m_deviceText.clear();
    m_deviceTextReadable = false;
    startOver(PulseDraft::empty());
}

void PulseEditor::showUnlisted(const QByteArray &text)
{
    // Parsed first, so an unreadable text throws before the current pulse is cleared.
    const PulseDraft draft = PulseDraft::fromText(text);
    showNone();
    startOver(draft);
}

void PulseEditor::adopt(const QString &name, const QByteArray &deviceText)
{
    m_name = name;
    confirm(deviceText);
}

void PulseEditor::confirm(const QByteArray &deviceText)
{
    m_deviceText = deviceText;
    try {
        (void)PulseDraft::fromText(deviceText);
        m_deviceTextReadable = true;
    } catch (const LuxoraError &) {
        m_deviceTextReadable = false;
    }
}

PulseDraft PulseEditor::draftToSend(const QByteArray &typedDuration) const
{
    PulseDraft next = m_draft;
    // Applied only when it differs from the draft's text, so an unchanged field never throws.
    if (typedDuration != next.durationText())
        next.setDuration(typedDuration);
    return next;
}

QByteArray PulseEditor::textToSend(const QByteArray &typedDuration, const QByteArray &name) const
{
    return draftToSend(typedDuration).text(name);
}

bool PulseEditor::hasUnsentWork(const QByteArray &typedDuration) const
{
    PulseDraft sent = m_draft;
    try {
        sent = draftToSend(typedDuration);
    } catch (const PulseEditRefused &) {
        // A half-typed duration is no work yet: the draft is what counts.
    }
    std::optional<QByteArray> text;
    try {
        text = sent.text(m_name.toUtf8());
    } catch (const PulseEditRefused &) {
    }
    // Against an unreadable device text any sendable draft is work; otherwise an unsendable draft
    // or a different text is.
    if (!m_deviceTextReadable)
        return text.has_value();
    return !text || *text != m_deviceText;
}

bool PulseEditor::edit(const QString &what, const QByteArray &typedDuration, const Change &change)
{
    PulseDraft next = draftToSend(typedDuration);
    change(next);
    // An edit that leaves the draft equal adds no step.
    if (next == m_draft)
        return false;
    push(what, next);
    return true;
}

void PulseEditor::beginStroke(const QString &what, const QByteArray &typedDuration)
{
    // The draft before the stroke is saved first so endStroke can restore it; a refused duration
    // marks the stroke refused and later strokeTo calls do nothing.
    m_stroke = Stroke {what, m_draft, false};
    try {
        m_draft = draftToSend(typedDuration);
    } catch (...) {
        m_stroke->refused = true;
        throw;
    }
}

bool PulseEditor::strokeTo(int fromSample, int fromLevel, int toSample, int toLevel)
{
    if (!m_stroke || m_stroke->refused)
        return false;
    PulseDraft next = m_draft;
    try {
        next.drawLevels(fromSample, fromLevel, toSample, toLevel);
    } catch (...) {
        m_stroke->refused = true;
        throw;
    }
    m_draft = std::move(next);
    return true;
}

void PulseEditor::endStroke()
{
    if (!m_stroke)
        return;
    const Stroke stroke = std::move(*m_stroke);
    m_stroke.reset();
    const PulseDraft drawn = m_draft;
    // Going back to the draft before the stroke makes push record the step from it.
    m_draft = stroke.before;
    // A stroke that ends where it began leaves nothing to undo.
    if (drawn != m_draft)
        push(stroke.what, drawn);
}

QString PulseEditor::undoText() const
{
    return canUndo() ? m_steps[m_done - 1].what : QString();
}

QString PulseEditor::redoText() const
{
    return canRedo() ? m_steps[m_done].what : QString();
}

void PulseEditor::undo()
{
    if (!canUndo() || m_stroke)
        return;
    --m_done;
    m_draft = m_steps[m_done].before;
}

void PulseEditor::redo()
{
    if (!canRedo() || m_stroke)
        return;
    m_draft = m_steps[m_done].after;
    ++m_done;
}

void PulseEditor::startOver(const PulseDraft &draft)
{
    ++m_session;
    m_stroke.reset();
    m_steps.clear();
    m_done = 0;
    m_draft = draft;
}

void PulseEditor::push(const QString &what, const PulseDraft &next)
{
    // Drops the undone steps past m_done.
    m_steps.resize(m_done);
    m_steps.push_back({what, m_draft, next});
    m_done = m_steps.size();
    m_draft = next;
}
