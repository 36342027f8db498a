#pragma once

#include <QStringList>

class QWidget;

// The captions of a window and of its visible controls (labels, buttons, radio buttons, check
// boxes, group box titles, the entry a drop-down list shows, the window's title) that are wider,
// measured with their fonts' metrics, than the room their widget gives them: one line each, naming
// the control, the caption and the widths.
QStringList CaptionsWiderThanTheirWidgets(const QWidget *window);

// The captions whose run of spaces a field covers ("Hour:" + spaces + "UTC" around the time
// picker) but whose words run under that field: one line each.
QStringList CaptionsUnderTheirFields(const QWidget *window);
