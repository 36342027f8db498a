/*
 * Defines the global name dialog pointer, null until set, and gives the dialog its title and size.
 */
#include "pulse/new_pulse.h"

TForm_NewPulse *Form_NewPulse = nullptr;

TForm_NewPulse::TForm_NewPulse(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_NewPulse"));
    setWindowTitle(QStringLiteral("New Pulse"));
    resize(204, 46);
}
