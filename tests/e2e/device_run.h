#pragma once

#include "devsim_process.h"

#include "link/device_link.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ApplicationWindows;

// What the main window showed right after it had handled one packet from the device.
struct HandledPacket
{
    QByteArray body;
    LinkState linkState = LinkState::NotStarted;
    QString gpsStatus;
    QColor gpsColor;
    bool dataShown = false;
    QString pulseComment;
};

// One run of the program with its five windows on the real serial backend, searching only the
// port of a device simulator started for it on a fresh store. Error reports are collected
// instead of shown. The program is closed before the simulator is stopped. The simulator's
// port is reached under a fixed name, a symbolic link that a later simulator on the same store
// takes over: that is the device plugged in again.
class DeviceRun
{
public:
    DeviceRun();
    ~DeviceRun();
    DeviceRun(const DeviceRun &) = delete;
    DeviceRun &operator=(const DeviceRun &) = delete;

    // Starts the simulator with these options added to its store, then the program, and shows
    // the main window.
    bool start(const QStringList &simulatorOptions = {});
    // A new simulator on the same store and port name, once the last one has gone.
    bool plugInAgain(const QStringList &simulatorOptions = {});

    // The name the program searches.
    QString port() const;
    // The simulator's store folder: files written there before start() are the device's.
    QString storePath() const;
    // A file of the device's store by its path there, such as "impuls/FLASH.imp"; empty when
    // there is none.
    QByteArray storedFile(const QString &path) const;
    bool isStored(const QString &path) const;
    // The device's file of the pulse of this name, and of its event.
    QByteArray storedPulse(const QString &name) const;
    bool isPulseStored(const QString &name) const;
    QByteArray storedEvent() const;
    // The pulses the device holds, in the order of its listing.
    QStringList storedPulseNames() const;
    QProcess &simulator() { return m_simulator->process(); }

    QList<HandledPacket> handled;
    // Everything the program wrote, one write each.
    QList<QByteArray> written;
    QStringList reports;

private:
    bool launchSimulator(const QStringList &simulatorOptions);

    QTemporaryDir m_folder;
    std::unique_ptr<DevsimProcess> m_simulator;
    std::unique_ptr<ApplicationWindows> m_windows;
};
