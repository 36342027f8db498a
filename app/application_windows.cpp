/*
 * Creates the device link, the main window and the four other windows, stores them in the global
 * pointers the rest of the program reads, and wires their signals together. The main window is the
 * parent of the others, so destroying it destroys them all. The link is declared first, so it is
 * built before the windows and torn down after them.
 */
#include "app/application_windows.h"

#include "app/bar_menu.h"
#include "app/main_window.h"
#include "link/traffic/traffic_log.h"
#include "ui/message_boxes.h"
#include "windows/about/about.h"
#include "windows/device_backup/device_backup_actions.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_curve_actions.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/pulse_design/pulse_file_actions.h"
#include "windows/sequence_builder/build_sequence.h"
#include "windows/timing/timing_window.h"

#include <QFrame>

// m_link is declared before m_base, so it already exists when the main window receives its
// address.
ApplicationWindows::ApplicationWindows(SerialBackend *backend, const QStringList &extraPorts)
    : m_link(backend, extraPorts)
    , m_base(new TForm_Base(&m_link))
{
    Form_Base = m_base.get();
    Form_PulseDesign = new TForm_PulseDesign(&m_link, Form_Base);
    Form_BuildSequence = new TForm_BuildSequence(&m_link, Form_Base);
    Form_About = new TForm_About(Form_Base);
    Form_NewPulse = new TForm_NewPulse(Form_Base);

    // The windows are handed over only once all three exist.
    Form_Base->setWindows(Form_About, Form_BuildSequence, Form_PulseDesign);
    Form_Base->setTimingWindow(new TimingWindow(&m_link, Form_Base));
    Form_Base->fitOnScreen();
    Form_PulseDesign->setNameDialog(Form_NewPulse);
    // Deleting a pulse clears the sequence window's pulse choice, and one expiry signal clears the
    // upload notice in both windows.
    QObject::connect(Form_PulseDesign, &TForm_PulseDesign::sequencePulseDeleted, Form_BuildSequence,
                     &TForm_BuildSequence::clearPulseChoice);
    QObject::connect(Form_Base, &TForm_Base::uploadNoticesExpired, Form_PulseDesign,
                     &TForm_PulseDesign::clearUploadNotice);
    QObject::connect(Form_Base, &TForm_Base::uploadNoticesExpired, Form_BuildSequence,
                     &TForm_BuildSequence::clearUploadNotice);

    // Files, reached without moving a control: context menus and the usual shortcuts.
    auto *pulseFiles = new PulseFileActions(Form_PulseDesign);
    auto *curves = new PulseCurveActions(Form_PulseDesign);
    auto *deviceFiles = new DeviceBackupActions(&m_link, Form_Base);
    deviceFiles->addTo(Form_Base->Panel_Comm);
    deviceFiles->addTo(Form_PulseDesign);
    // And all of them, with the rest, in the bar's menu.
    new BarMenu(Form_Base, pulseFiles, curves, deviceFiles);
}

void ApplicationWindows::attachTrafficLog(TrafficLog *log)
{
    log->attach(&m_link);
    // m_base is the connection's context, so the lambda is disconnected once the main window is
    // destroyed.
    QObject::connect(
        log, &TrafficLog::failed, m_base.get(), [base = m_base.get()](const QString &message) {
            ShowWarning(base, TForm_Base::tr("Traffic Log"),
                        TForm_Base::tr("The traffic log cannot be written: %1\n\nLUXORA goes on "
                                       "without it.")
                            .arg(message));
        });
}

ApplicationWindows::~ApplicationWindows()
{
    // The main window goes first, taking its child windows with it; only then are the globals
    // cleared. m_link is destroyed after this body.
    m_base.reset();
    Form_Base = nullptr;
    Form_PulseDesign = nullptr;
    Form_BuildSequence = nullptr;
    Form_About = nullptr;
    Form_NewPulse = nullptr;
}
