#pragma once

#include "link/serial_backend.h"

#include <QHash>

class QSerialPort;

// The real port, over QSerialPort.
class QtSerialBackend : public SerialBackend
{
    Q_OBJECT
public:
    explicit QtSerialBackend(QObject *parent = nullptr);

    // Off: no port of the system is listed, so that only the ports named to the main window
    // are searched (a simulator's port in a demonstration or a test).
    void setSystemPortsListed(bool listed) { m_systemPortsListed = listed; }

    QStringList availablePorts() const override;
    bool isPresent(const QString &name) const override;
    bool open(const QString &name) override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray &bytes) override;
    QString writeErrorText() const override;
    QByteArray readAll() override;
    bool clearToSend() const override;

    // Why the named port could not be opened the last time it was tried, in the system's words
    // ("No such file or directory", "Permission denied", ...); empty when it opened.
    QString openError(const QString &name) const { return m_openErrors.value(name).detail; }
    [[nodiscard]] PortTrouble openTrouble(const QString &name) const override
    {
        return m_openErrors.value(name);
    }

private:
    void errorOccurred(int error);
    [[nodiscard]] PortTrouble openErrorTrouble(const QString &name) const;

    QSerialPort *m_port;
    bool m_systemPortsListed = true;
    // Tells a late report of a lost port from the port opened after it.
    quint64 m_openCount = 0;
    QString m_writeError;
    QHash<QString, PortTrouble> m_openErrors;
};
