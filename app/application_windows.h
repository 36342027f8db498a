#pragma once

#include <QStringList>
#include <memory>

class SerialBackend;
class TForm_Base;

// The five windows of a run, created in order and kept until it ends. The main window owns
// the other four, and this object owns the main window.
class ApplicationWindows
{
public:
    ApplicationWindows(SerialBackend *backend, const QStringList &extraPorts = {});
    ~ApplicationWindows();
    ApplicationWindows(const ApplicationWindows &) = delete;
    ApplicationWindows &operator=(const ApplicationWindows &) = delete;

private:
    std::unique_ptr<TForm_Base> m_base;
};
