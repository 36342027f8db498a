#pragma once

#include <QObject>
#include <QString>

class SimulatorProcess;

// The simulated device of the demonstration mode: the device simulator run as a child process
// for as long as the program runs.
class DemoDevice : public QObject
{
    Q_OBJECT
public:
    explicit DemoDevice(QObject *parent = nullptr);

    // Starts the simulator and gives the name of its port; throws LuxoraError saying why not.
    QString start();

private:
    SimulatorProcess *m_simulator;
};
