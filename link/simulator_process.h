#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The device simulator luxora-devsim run as a child process. It names its port and its store
// on its first two lines of output; it is asked to end, so that it removes a temporary store,
// when this object goes, and it ends with this process even when this one is killed.
class SimulatorProcess : public QObject
{
    Q_OBJECT
public:
    // The simulator's first two lines: kPortLine + the port's name, kStoreLine + the store.
    static inline const QByteArray kPortLine = QByteArrayLiteral("PORT ");
    static inline const QByteArray kStoreLine = QByteArrayLiteral("STORE ");

    explicit SimulatorProcess(QObject *parent = nullptr);
    ~SimulatorProcess() override;

    // Starts program with these arguments and reads its port and store; throws LuxoraError
    // saying why not.
    void start(const QString &program, const QStringList &arguments,
               int timeoutMs = kDefaultTimeoutMs);
    QString portName() const { return m_portName; }
    QString storeFolder() const { return m_storeFolder; }
    QProcess &process() { return *m_process; }
    // Asks the simulator to end and waits for it; kills it when it does not end in time.
    void stop();

private:
    static constexpr int kDefaultTimeoutMs = 10000;
    // The rest of the next line, which must begin with tag; throws missing otherwise.
    QString readTaggedLine(const QByteArray &tag, const QString &missing, int timeoutMs);

    QProcess *m_process;
    QString m_portName;
    QString m_storeFolder;
};
