#pragma once

#include "core/pulse/pulse_draft.h"

#include <QUndoCommand>
#include <functional>

// One edit of the pulse being designed, kept as the whole draft before and after it: undo and
// redo put back a complete state, whatever the edit was (a waveform, a colour, a duration, a
// drawn stroke, a loaded file).
class PulseEditCommand : public QUndoCommand
{
public:
    using Show = std::function<void(const PulseDraft &)>;

    // stroke: the drawn stroke the edit belongs to, whose moves merge into one command; 0 for
    // an edit of its own.
    PulseEditCommand(const QString &text, PulseDraft before, PulseDraft after, Show show,
                     int stroke = 0);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const PulseDraft &before() const { return m_before; }
    const PulseDraft &after() const { return m_after; }

private:
    PulseDraft m_before;
    PulseDraft m_after;
    Show m_show;
    int m_stroke;
};
