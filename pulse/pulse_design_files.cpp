/*
 * Turns the pulse window's fields into the pulse text the device stores, generating the curve
 * first when the chart is too short. Also loads a stored text back into the window and redraws it.
 */
#include "app/errors.h"
#include "pulse/flash_lamp.h"
#include "pulse/pulse_chart.h"
#include "pulse/pulse_design.h"
#include "pulse/pulse_text.h"

#include <QLabel>
#include <QLineEdit>

QByteArray TForm_PulseDesign::designPulseText(const QByteArray &name)
{
    PulseDuration = durationFromField();
    // With fewer chart points than milliseconds, the curve is generated again from the chosen
    // waveform; with no waveform chosen, an error is thrown instead.
    if (PulseSeries == nullptr || PulseSeries->count() < PulseDuration) {
        if (WaveformKind == kNoWave) {
            throw LuxoraError(
                QStringLiteral("The pulse has no curve for %1 ms: choose a waveform first.")
                    .arg(PulseDuration));
        }
        runGenerator(WaveformKind);
    }
    std::vector<ColorValue> barColors;
    for (const ChartPoint &point : PulseSeries->points())
        barColors.push_back(point.color);
    return ComposePulseText(name, Edit_ImpulseDuration->text().toUtf8(),
                            Label_ImpulseMaxLevel->text().toUtf8(), WaveformKind,
                            uELED_FlashColor->colorValue(), barColors);
}

void TForm_PulseDesign::loadDesign(const QByteArray &text)
{
    loadPulse(text);
    DrawWave();
}
