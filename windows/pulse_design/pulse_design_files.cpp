#include "core/base/errors.h"
#include "windows/pulse_design/pulse_design.h"

QByteArray TForm_PulseDesign::designPulseText(const QByteArray &name)
{
    if (!completeCurve())
        throw LuxoraError(noCurveMessage());
    return composeFromCurve(name);
}

void TForm_PulseDesign::loadDesign(const QByteArray &text)
{
    loadPulse(text);
    DrawWave();
}
