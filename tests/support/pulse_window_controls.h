#pragma once

#include "ui/pulse_chart.h"
#include "windows/pulse_design/pulse_design.h"

#include <QString>

// A control of the pulse window by its name; the test ends when there is none.
template<typename Control>
Control *PulseControl(const char *name)
{
    auto *control = Form_PulseDesign->findChild<Control *>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

// The bars the pulse chart shows.
inline const BarSeries *ShownSeries()
{
    return PulseControl<PulseChart>("Chart_Impulse")->series().value(0);
}
