#pragma once

#include "link/serial_backend.h"

#include <QHash>
#include <QSet>

// An in-memory port for tests: a list of named ports, each of which can be made to refuse
// opening or to hold CTS off; records what is done to them and lets bytes arrive on demand.
class MemorySerialBackend : public SerialBackend
{
    Q_OBJECT
public:
    using SerialBackend::SerialBackend;

    void setPorts(const QStringList &names);
    // The listed ports that are plugged in.
    QStringList availablePorts() const override;
    // Every name is present unless it was unplugged.
    bool isPresent(const QString &name) const override;
    // Opening a port succeeds unless it is set to fail, listed or not (a name the system
    // does not enumerate may still exist).
    void setOpenFails(const QString &name, bool fails = true);
    // Opening fails, for the reason given, as the system would tell it.
    void setOpenFails(const QString &name, const PortTrouble &why);
    [[nodiscard]] PortTrouble openTrouble(const QString &name) const override;
    // CTS is on unless set otherwise.
    void setClearToSend(const QString &name, bool on);

    // Every write fails, as on a port whose device has gone, with a reason.
    void setWriteFails(bool fails) { m_writeFails = fails; }
    QString writeErrorText() const override;

    bool open(const QString &name) override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    bool clearToSend() const override;

    // Empty when closed.
    QString openPort() const;
    // Every byte written to that port so far.
    QByteArray written(const QString &name) const;
    QByteArray takeWritten(const QString &name);
    // "open NAME", "open-failed NAME", "close NAME", "write NAME <bytes as latin1>", in order.
    // Each write is also announced by wrote.
    QStringList events() const;
    void clearEvents();

    // Bytes arrive on the open port; readyRead is emitted before this returns. Ignored when
    // closed.
    void inject(const QByteArray &bytes);
    // A port goes away, as an unplugged adapter: it can be neither listed nor opened until
    // plugged in again; when it is the open one, portLost is emitted and it stays open until
    // closed.
    void unplug() { unplug(m_openPort); }
    void unplug(const QString &name);
    void plugIn(const QString &name);

signals:
    void wrote(const QString &port, const QByteArray &bytes);

private:
    QStringList m_ports;
    QSet<QString> m_failing;
    QHash<QString, PortTrouble> m_troubles;
    QSet<QString> m_ctsOff;
    QSet<QString> m_unplugged;
    QHash<QString, QByteArray> m_written;
    QStringList m_events;
    QString m_openPort;
    bool m_open = false;
    bool m_writeFails = false;
    QByteArray m_incoming;
};
