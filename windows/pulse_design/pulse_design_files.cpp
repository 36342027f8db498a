/*
 * Turns the pulse window's design into file text and back: a typed duration, a loaded text or an
 * imported curve each reaches the draft through commit or edit, so each can be undone.
 */
#include "windows/pulse_design/pulse_design.h"

#include "core/files/curve_csv.h"
#include "ui/message_boxes.h"

QByteArray TForm_PulseDesign::designPulseText(const QByteArray &name)
{
    // A duration typed but not yet committed joins the draft first, so the text written matches
    // what the field shows.
    const QByteArray typed = typedDuration();
    if (typed != m_draft.durationText()) {
        PulseDraft next = m_draft;
        next.setDuration(typed);
        commit(next, tr("Duration"));
    }
    return m_draft.text(name);
}

void TForm_PulseDesign::loadDesign(const QByteArray &text)
{
    commit(PulseDraft::fromText(text), tr("Load Pulse"));
}

bool TForm_PulseDesign::importCurve(const ImportedCurve &curve)
{
    return edit(tr("Import Curve"), tr("Imported curve"), [&curve](PulseDraft &draft) {
        if (curve.levelsOnly)
            draft.setDrawnLevels(curve.levels);
        else
            draft.setDrawnSamples(curve.colours);
    });
}
