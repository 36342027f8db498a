#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a change of the store came to, with a line for the log.
struct StoreOutcome
{
    bool done = false;
    QString message;
};

// The device's files in a folder, as the device keeps them: the one event as "event.eve" and
// each pulse as "impuls/" + name + ".imp", the text bytes without framing. Nothing is written
// or removed outside the folder, whatever the received texts name.
class DeviceStore
{
public:
    explicit DeviceStore(const QString &folder);

    QString folder() const { return m_folder; }
    bool isEmpty() const;

    // The texts to list: the event first (when there is one), then the pulses by file name.
    QList<QByteArray> listing() const;

    StoreOutcome storePulse(const QByteArray &pulseText);
    StoreOutcome storeEvent(const QByteArray &eventText);
    StoreOutcome erase(const QByteArray &pulseName);

private:
    QString pulseFolder() const;
    QString pulsePath(const QByteArray &pulseName) const;
    QString eventPath() const;
    StoreOutcome write(const QString &path, const QByteArray &text, const QString &what);

    QString m_folder;
};
