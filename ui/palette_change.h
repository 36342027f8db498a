#pragma once

#include <functional>

class QWidget;

// Calls react each time the widget's palette changes, as it does with the application's (night
// vision, a new system theme), while the widget lives. React reads QApplication::palette(widget)
// and must change nothing once its work is done: what it sets may change the palette again.
void WhenPaletteChanges(QWidget *widget, std::function<void()> react);
