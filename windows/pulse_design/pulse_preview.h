#pragma once

#include "core/pulse/color_value.h"

#include <QObject>
#include <vector>

class PreviewPlayer;
class PulseDesignControls;
class PulseEditor;
class QWidget;

// The pulse window's Preview: plays the pulse shown on its lamp, the playhead on its chart, at
// the speed chosen, once or again and again; the lamp shows the pulse's colour again at the end.
class PulsePreview : public QObject
{
    Q_OBJECT
public:
    PulsePreview(QWidget *window, const PulseDesignControls &controls, const PulseEditor &editor);

    [[nodiscard]] bool isPlaying() const;
    // A preview plays on with the samples of the pulse as edited.
    void setSamples(const std::vector<ColorValue> &samples);

private:
    void toggle();

    QWidget *m_window;
    const PulseDesignControls &m_controls;
    const PulseEditor &m_editor;
    PreviewPlayer *m_player;
};
