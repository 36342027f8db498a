#include "cli_run.h"

#include "cli_output.h"
#include "core/files/device_backup.h"
#include "core/protocol/device_commands.h"
#include "core/protocol/pulse_names.h"
#include "link/device_link.h"
#include "link/text_uploader.h"

#include <QDateTime>
#include <QStringListModel>
#include <QTimer>

CliRun::CliRun(DeviceLink *link, const CliOptions &options, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_options(options)
    , m_uploader(new TextUploader(link, this))
    , m_gpsTimeout(new QTimer(this))
{
    m_gpsTimeout->setSingleShot(true);
    m_gpsTimeout->setInterval(kGpsAnswer);
    connect(m_gpsTimeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the device on %1 told no GPS state within %2 s")
                 .arg(m_link->portName())
                 .arg(kGpsAnswer.count() / 1000));
    });
    connect(m_uploader, &TextUploader::uploading, this,
            [](int position, int total, const QString &path) {
                PrintProgress(
                    QStringLiteral("uploading %1 of %2: %3").arg(position).arg(total).arg(path));
            });
    connect(m_uploader, &TextUploader::finished, this, &CliRun::uploadFinished);
    // A backup's long transfer is the listing.
    if (m_options.command == CliCommand::Backup) {
        connect(m_link, &DeviceLink::packetReceived, this, [this](const QByteArray &body) {
            if (m_link->state() == LinkState::ReceivingListing && body != kListingEnd)
                PrintProgress(
                    QStringLiteral("received text %1 (%2 bytes)").arg(++m_listed).arg(body.size()));
        });
    }
}

std::optional<int> CliRun::prepare()
{
    try {
        switch (m_options.command) {
        case CliCommand::Backup:
            CheckBackupFolder(m_options.arguments.constFirst());
            break;
        case CliCommand::Restore:
            m_texts = ReadBackupFolder(m_options.arguments.constFirst());
            break;
        case CliCommand::Upload:
            for (const QString &path : std::as_const(m_options.arguments))
                m_texts << ReadDeviceTextFile(path);
            break;
        case CliCommand::Fire: {
            const QString problem = PulseNameProblem(m_options.arguments.constFirst());
            if (!problem.isEmpty()) {
                PrintError(QStringLiteral("fire: ") + problem);
                return kExitUsage;
            }
            break;
        }
        case CliCommand::List:
        case CliCommand::Status:
        case CliCommand::Gps:
            break;
        }
    } catch (const LuxoraError &error) {
        PrintError(error.message() + QStringLiteral("; nothing was sent"));
        return kExitFailure;
    }
    return std::nullopt;
}

void CliRun::run()
{
    try {
        switch (m_options.command) {
        case CliCommand::List:
            list();
            break;
        case CliCommand::Status:
            status();
            break;
        case CliCommand::Backup:
            backup();
            break;
        case CliCommand::Restore:
        case CliCommand::Upload:
            upload();
            break;
        case CliCommand::Fire:
            fire();
            break;
        case CliCommand::Gps:
            gps();
            break;
        }
    } catch (const LuxoraError &error) {
        fail(error.message());
    }
}

void CliRun::list()
{
    for (const QString &name : m_link->store().eventNames())
        PrintResult(QStringLiteral("event ") + name);
    for (const QString &name : m_link->pulseNames()->stringList())
        PrintResult(QStringLiteral("pulse ") + name);
    finish(kExitSuccess);
}

void CliRun::status()
{
    PrintResult(QStringLiteral("link connected on ") + m_link->portName());
    waitForGps(false);
}

void CliRun::gps()
{
    waitForGps(m_options.follow);
}

void CliRun::waitForGps(bool follow)
{
    connect(m_link, &DeviceLink::gpsStatusReceived, this, [this, follow](GpsState state) {
        m_gpsTimeout->stop();
        if (!follow) {
            PrintResult(m_options.command == CliCommand::Status
                            ? QStringLiteral("gps ") + GpsStateWord(state)
                            : GpsStateWord(state));
            finish(kExitSuccess);
            return;
        }
        PrintResult(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                    + GpsStateWord(state));
    });
    connect(m_link, &DeviceLink::lost, this,
            [this] { fail(QStringLiteral("the device on %1 went away").arg(m_link->portName())); });
    m_gpsTimeout->start();
    m_link->requestGpsStatus();
}

void CliRun::backup()
{
    const QString folder = m_options.arguments.constFirst();
    const BackupSummary summary = WriteBackup(m_link->store(), folder);
    PrintProgress(QStringLiteral("backed up %1 texts into %2")
                      .arg(summary.events + summary.pulses)
                      .arg(folder));
    finish(kExitSuccess);
}

void CliRun::upload()
{
    try {
        CheckDeviceRoom(m_link->store(), m_texts);
    } catch (const LuxoraError &error) {
        fail(QStringLiteral("%1; nothing was sent to the device on %2")
                 .arg(error.message(), m_link->portName()));
        return;
    }
    m_uploader->start(m_texts);
}

void CliRun::uploadFinished(const UploadResult &result)
{
    if (!result.succeeded()) {
        fail(result.summary());
        return;
    }
    PrintProgress(result.summary());
    finish(kExitSuccess);
}

void CliRun::fire()
{
    const QString name = m_options.arguments.constFirst();
    if (!m_link->pulseNames()->stringList().contains(name)) {
        fail(
            QStringLiteral("the device on %1 holds no pulse \"%2\"").arg(m_link->portName(), name));
        return;
    }
    m_link->testPulse(name.toUtf8());
    finish(kExitSuccess);
}

void CliRun::fail(const QString &message)
{
    if (m_finished)
        return;
    PrintError(message);
    finish(kExitFailure);
}

void CliRun::finish(int status)
{
    if (!std::exchange(m_finished, true))
        emit finished(status);
}
