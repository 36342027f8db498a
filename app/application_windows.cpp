#include "app/application_windows.h"

#include "app/Unit_Base.h"
#include "app/about.h"
#include "pulse/new_pulse.h"
#include "pulse/pulse_design.h"
#include "sequence/build_sequence.h"

ApplicationWindows::ApplicationWindows(SerialBackend *backend, const QStringList &extraPorts)
    : m_base(new TForm_Base(backend, extraPorts))
{
    Form_Base = m_base.get();
    Form_PulseDesign = new TForm_PulseDesign(Form_Base);
    Form_BuildSequence = new TForm_BuildSequence(Form_Base);
    Form_About = new TForm_About(Form_Base);
    Form_NewPulse = new TForm_NewPulse(Form_Base);
}

ApplicationWindows::~ApplicationWindows()
{
    m_base.reset();
    Form_Base = nullptr;
    Form_PulseDesign = nullptr;
    Form_BuildSequence = nullptr;
    Form_About = nullptr;
    Form_NewPulse = nullptr;
}
