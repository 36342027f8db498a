/*
 * Connects the window's Preview action to a PreviewPlayer: each trigger starts or stops it, and
 * while it plays its shown signal drives the lamp colour and the chart's playhead. When the player
 * finishes, the action is unchecked, the lamp returns to the draft's colour and the playhead is
 * cleared. The controls and editor are held by reference, so they must outlive this object.
 */
#include "windows/pulse_design/pulse_preview.h"

#include "core/pulse/pulse_editor.h"
#include "ui/error_report.h"
#include "ui/flash_lamp.h"
#include "ui/message_boxes.h"
#include "ui/pulse_chart.h"
#include "windows/pulse_design/preview_player.h"
#include "windows/pulse_design/pulse_design_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

PulsePreview::PulsePreview(QWidget *window, const PulseDesignControls &controls,
                           const PulseEditor &editor)
    : QObject(window)
    , m_window(window)
    , m_controls(controls)
    , m_editor(editor)
    , m_player(new PreviewPlayer(this))
{
    connect(m_controls.m_previewAction, &QAction::triggered, this, Guarded([this] { toggle(); }));
    connect(m_player, &PreviewPlayer::shown, this, [this](ColorValue lamp, double playheadMs) {
        m_controls.uELED_FlashColor->setColorValue(lamp);
        m_controls.Chart_Impulse->setPlayhead(playheadMs);
    });
    connect(m_player, &PreviewPlayer::finished, this, [this] {
        m_controls.m_previewAction->setChecked(false);
        m_controls.uELED_FlashColor->setColorValue(m_editor.draft().colour());
        m_controls.Chart_Impulse->setPlayhead(std::nullopt);
    });
}

bool PulsePreview::isPlaying() const
{
    return m_player->isPlaying();
}

void PulsePreview::setSamples(const std::vector<ColorValue> &samples)
{
    m_player->setSamples(samples);
}

void PulsePreview::toggle()
{
    if (m_player->isPlaying()) {
        m_player->stop();
        return;
    }
    // The samples are read from the draft at the moment of starting; setSamples keeps a running
    // preview up to date afterwards.
    const std::vector<ColorValue> &samples = m_editor.draft().samples();
    if (samples.empty()) {
        // The action's check mark follows the player rather than the trigger: it is cleared here
        // because nothing plays.
        m_controls.m_previewAction->setChecked(false);
        ShowWarning(m_window, tr("Preview"),
                    tr("There is no curve to play: choose a pulse, a waveform or draw one."));
        return;
    }
    m_controls.m_previewAction->setChecked(true);
    m_player->start(samples, m_controls.m_previewSpeed->currentData().toInt(),
                    m_controls.m_previewLoop->isChecked());
}
