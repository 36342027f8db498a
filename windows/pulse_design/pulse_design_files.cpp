#include "windows/pulse_design/pulse_design.h"

QByteArray TForm_PulseDesign::designPulseText(const QByteArray &name)
{
    const QByteArray typed = typedDuration();
    if (typed != m_draft.durationText()) {
        PulseDraft next = m_draft;
        next.setDuration(typed);
        setDraft(next);
    }
    return m_draft.text(name);
}

void TForm_PulseDesign::loadDesign(const QByteArray &text)
{
    setDraft(PulseDraft::fromText(text));
}
