/*
 * Implements the whole-draft undo command: undo and redo hand the stored draft to the show
 * callback, and consecutive commands of the same nonzero stroke merge into one.
 */
#include "windows/pulse_design/pulse_edit_command.h"

namespace {
constexpr int kStrokeCommandId = 1;
}

PulseEditCommand::PulseEditCommand(const QString &text, PulseDraft before, PulseDraft after,
                                   Show show, int stroke)
    : QUndoCommand(text)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_show(std::move(show))
    , m_stroke(stroke)
{
}

void PulseEditCommand::undo()
{
    m_show(m_before);
}

void PulseEditCommand::redo()
{
    m_show(m_after);
}

int PulseEditCommand::id() const
{
    // Every stroke command shares one id, so QUndoStack offers them to mergeWith, which then
    // compares the strokes; -1 never merges.
    return m_stroke != 0 ? kStrokeCommandId : -1;
}

bool PulseEditCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const PulseEditCommand *>(other);
    if (next->m_stroke != m_stroke)
        return false;
    m_after = next->m_after;
    // A stroke that ends where it began leaves nothing to undo.
    setObsolete(m_after == m_before);
    return true;
}
