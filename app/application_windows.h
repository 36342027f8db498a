#pragma once

#include "link/device_link.h"

#include <QStringList>
#include <memory>

class SerialBackend;
class TForm_Base;
class TrafficLog;

// One run of the program: the device link and the five windows, created in order and kept
// until it ends. The main window owns the other four; the link outlives them all.
class ApplicationWindows
{
public:
    ApplicationWindows(SerialBackend *backend, const QStringList &extraPorts = {});
    ~ApplicationWindows();
    ApplicationWindows(const ApplicationWindows &) = delete;
    ApplicationWindows &operator=(const ApplicationWindows &) = delete;

    DeviceLink &link() { return m_link; }
    // The link's traffic goes to the log; a log that cannot be written is told once, in a
    // message box.
    void attachTrafficLog(TrafficLog *log);

private:
    DeviceLink m_link;
    std::unique_ptr<TForm_Base> m_base;
};
