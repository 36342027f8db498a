/*
 * Carries out one device command over a DeviceLink and builds its JSON report. The constructor
 * seeds the report with each result key as null. prepare then reads and checks local files before
 * the device is reached, and it may end the run; run dispatches on the command after that. A
 * command ends either at once or later from a signal: a GPS answer or its timeout, the link being
 * lost, or the uploader finishing. Every ending passes through finish, which acts once, prints any
 * error, sets ok and emits finished with the exit status.
 */
#include "cli_run.h"

#include "cli_output.h"
#include "core/files/device_backup.h"
#include "core/files/text_set.h"
#include "core/protocol/device_commands.h"
#include "core/protocol/pulse_names.h"
#include "link/device_link.h"
#include "link/text_uploader.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimer>

#include <csignal>

namespace {

QJsonArray jsonStrings(const QStringList &strings)
{
    return QJsonArray::fromStringList(strings);
}

QJsonArray jsonTexts(const QList<TextName> &texts)
{
    // Each text becomes {kind, name}; any kind other than Event is written as "pulse".
    QJsonArray array;
    for (const TextName &text : texts) {
        array.append(QJsonObject {
            {QStringLiteral("kind"),
             text.kind == TextKind::Event ? QStringLiteral("event") : QStringLiteral("pulse")},
            {QStringLiteral("name"), text.name}});
    }
    return array;
}

QJsonArray jsonProblems(const QList<FileProblem> &problems)
{
    QJsonArray array;
    for (const FileProblem &problem : problems) {
        array.append(QJsonObject {{QStringLiteral("file"), problem.path},
                                  {QStringLiteral("problem"), problem.problem}});
    }
    return array;
}

// Every file read and checked alone, then the set as a whole: every problem named at once.
QList<DeviceText> readTextFiles(const QStringList &files)
{
    QList<DeviceText> texts;
    QList<FileProblem> problems;
    // A file that cannot be read adds its problems and is left out, so the set check below sees
    // only read files; both kinds of problem end in one FileError.
    for (const QString &path : files) {
        try {
            texts << ReadDeviceTextFile(path);
        } catch (const FileError &error) {
            problems << error.problems();
        }
    }
    problems << TextSetProblems(texts);
    if (!problems.isEmpty())
        throw FileError(problems);
    return texts;
}

// The keys of each command's result besides "command", "ok", "error", "problems" and
// "interrupted", as its help documents them.
QStringList resultKeys(CliCommand command)
{
    switch (command) {
    case CliCommand::List:
        return {"port", "events", "pulses", "notListed"};
    case CliCommand::Status:
        return {"port", "link", "gps"};
    case CliCommand::Backup:
        return {"port",     "folder", "events",   "pulses",
                "notSaved", "files",  "numbered", "unrestorable"};
    case CliCommand::Restore:
        return {"port",  "folder", "skipped",  "held",    "replaced", "kept",
                "added", "total",  "uploaded", "notSent", "checked",  "notHeld"};
    case CliCommand::Upload:
        return {"port",  "held",     "replaced", "kept",    "added",
                "total", "uploaded", "notSent",  "checked", "notHeld"};
    case CliCommand::Fire:
        return {"port", "pulse"};
    case CliCommand::Gps:
        return {"port", "gps"};
    }
    // Reached only for a value outside the enum, whose report then holds only the common keys.
    return {};
}

QString signalName(int signalNumber)
{
    // SIGINT never reaches here, since interrupt words it apart; an unnamed number shows as, for
    // example, "signal 3".
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signalNumber);
    }
}

QList<TextName> textNames(const QList<DeviceText> &texts)
{
    QList<TextName> names;
    for (const DeviceText &text : texts)
        names << TextName {text.kind, QString::fromUtf8(text.name)};
    return names;
}

QStringList paths(const QList<DeviceText> &texts)
{
    QStringList found;
    for (const DeviceText &text : texts)
        found << text.path;
    return found;
}

} // namespace

CliRun::CliRun(DeviceLink *link, const CliOptions &options, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_options(options)
    , m_uploader(new TextUploader(link, this))
    , m_gpsTimeout(new QTimer(this))
{
    // The report always starts with the command's name. Folder and pulse come from the arguments,
    // so they are filled at once; constFirst needs Backup, Restore and Fire to have an argument.
    m_report.insert(QStringLiteral("command"), CommandName(options.command));
    // Every key of the command's result is there from the start, a failure before the device
    // was reached included: null until known.
    for (const QString &key : resultKeys(options.command))
        m_report.insert(key, QJsonValue::Null);
    if (options.command == CliCommand::Backup || options.command == CliCommand::Restore)
        m_report.insert(QStringLiteral("folder"), options.arguments.constFirst());
    if (options.command == CliCommand::Fire)
        m_report.insert(QStringLiteral("pulse"), options.arguments.constFirst());
    // The timer is one-shot: waitForGps starts it after asking, and an answer stops it. If it
    // fires first, the run fails, showing kGpsAnswer in whole seconds, so 2500 ms shows as 2.
    m_gpsTimeout->setSingleShot(true);
    m_gpsTimeout->setInterval(kGpsAnswer);
    connect(m_gpsTimeout, &QTimer::timeout, this, [this] {
        fail(tr("the device on %1 told no GPS state within %2 s")
                 .arg(m_link->portName())
                 .arg(kGpsAnswer.count() / 1000));
    });
    connect(m_uploader, &TextUploader::uploading, this,
            [this](int position, int total, const QString &path) {
                // Kept so that stopAtOnce can name the text whose answer was still awaited.
                m_uploading = path;
                PrintProgress(tr("uploading %1 of %2: %3").arg(position).arg(total).arg(path));
            });
    // From here on, interrupt ends the run at once instead of cancelling, because every text was
    // already answered.
    connect(m_uploader, &TextUploader::checking, this, [this] { m_checking = true; });
    connect(m_uploader, &TextUploader::finished, this, &CliRun::uploadFinished);
    // A backup's long transfer is the listing.
    if (m_options.command == CliCommand::Backup) {
        // Only packets received in the listing state count, and the end marker is left out, so
        // each progress line numbers one received text.
        connect(m_link, &DeviceLink::packetReceived, this, [this](const QByteArray &body) {
            if (m_link->state() == LinkState::ReceivingListing && body != kListingEnd)
                PrintProgress(tr("received text %1 (%2 bytes)").arg(++m_listed).arg(body.size()));
        });
    }
}

std::optional<int> CliRun::prepare()
{
    // A returned status means finish has already run; nullopt means run may follow.
    try {
        switch (m_options.command) {
        case CliCommand::Backup:
            CheckBackupFolder(m_options.arguments.constFirst());
            break;
        case CliCommand::Restore: {
            // Files that are not part of the backup are recorded and noted but do not fail the
            // run; problems in the backup's own files do, after skipped is recorded.
            const BackupContents contents = ReadBackupContents(m_options.arguments.constFirst());
            m_report.insert(QStringLiteral("skipped"), jsonStrings(contents.skipped));
            if (!contents.skipped.isEmpty()) {
                PrintNote(tr("not a backup's files, left alone: %1")
                              .arg(contents.skipped.join(QStringLiteral(", "))));
            }
            if (!contents.problems.isEmpty())
                throw FileError(contents.problems);
            m_texts = contents.texts;
            break;
        }
        case CliCommand::Upload:
            m_texts = readTextFiles(m_options.arguments);
            break;
        case CliCommand::Fire: {
            // A bad pulse name is a usage error, exit 2 rather than 1, and it ends the run before
            // the device is used.
            const QString problem = PulseNameProblem(m_options.arguments.constFirst());
            if (!problem.isEmpty()) {
                finish(kExitUsage, QStringLiteral("fire: ") + problem);
                return kExitUsage;
            }
            break;
        }
        case CliCommand::List:
        case CliCommand::Status:
        case CliCommand::Gps:
            break;
        }
    } catch (const FileError &error) {
        // The per-file problems go into the report, and the message adds what the command left
        // undone.
        m_report.insert(QStringLiteral("problems"), jsonProblems(error.problems()));
        finish(kExitFailure, error.message() + nothingDone());
        return kExitFailure;
    } catch (const LuxoraError &error) {
        finish(kExitFailure, error.message() + nothingDone());
        return kExitFailure;
    }
    return std::nullopt;
}

QString CliRun::nothingDone() const
{
    // A changing command that stops before acting says what it did not do, as in "; nothing was
    // sent".
    switch (m_options.command) {
    case CliCommand::Backup:
        return tr("; nothing was saved");
    case CliCommand::Fire:
        return tr("; nothing was fired");
    case CliCommand::Restore:
    case CliCommand::Upload:
        return tr("; nothing was sent");
    case CliCommand::List:
    case CliCommand::Status:
    case CliCommand::Gps:
        break;
    }
    // Reading commands change nothing.
    return QString();
}

void CliRun::run()
{
    // A run already ended by prepare or by an interrupt does nothing.
    if (m_finished)
        return;
    // Tells interrupt that the device was reached, which changes its message.
    m_running = true;
    m_report.insert(QStringLiteral("port"), m_link->portName());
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
    const QStringList events = m_link->store().eventNames();
    const QStringList pulses = m_link->store().pulseNames();
    for (const QString &name : events)
        PrintResult(QStringLiteral("event ") + name);
    for (const QString &name : pulses)
        PrintResult(QStringLiteral("pulse ") + name);
    m_report.insert(QStringLiteral("events"), jsonStrings(events));
    m_report.insert(QStringLiteral("pulses"), jsonStrings(pulses));
    // Texts the device listed beyond ListingStore::kCount are counted but not kept. Any such count
    // fails the run after the kept names are printed and reported, so a script learns that the
    // list is partial.
    const int notListed = m_link->store().droppedLines();
    m_report.insert(QStringLiteral("notListed"), notListed);
    if (notListed > 0) {
        fail(tr("the device on %1 listed %2 texts more, which are not shown: LUXORA receives %3 "
                "at most")
                 .arg(m_link->portName())
                 .arg(notListed)
                 .arg(ListingStore::kCount));
        return;
    }
    finish(kExitSuccess);
}

void CliRun::status()
{
    PrintResult(QStringLiteral("link connected on ") + m_link->portName());
    m_report.insert(QStringLiteral("link"), QStringLiteral("connected"));
    // Status ends like gps without follow, but its line is prefixed with "gps ".
    waitForGps(false);
}

void CliRun::gps()
{
    waitForGps(m_options.follow);
}

void CliRun::waitForGps(bool follow)
{
    // Each answer stops the timer, and without follow the first answer ends the run. With follow,
    // each answer prints a UTC-stamped line and the run goes on until a signal, a lost link or a
    // stdout failure. The timer is not restarted, so later silence never fails the run.
    connect(m_link, &DeviceLink::gpsStatusReceived, this, [this, follow](GpsState state) {
        m_gpsTimeout->stop();
        if (!follow) {
            PrintResult(m_options.command == CliCommand::Status
                            ? QStringLiteral("gps ") + GpsStateWord(state)
                            : GpsStateWord(state));
            m_report.insert(QStringLiteral("gps"), GpsStateWord(state));
            finish(kExitSuccess);
            return;
        }
        PrintResult(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                    + GpsStateWord(state));
        // A following run has no end of its own, so a closed pipe has to end it here.
        outputFailed();
    });
    connect(m_link, &DeviceLink::lost, this,
            [this] { fail(tr("the device on %1 went away").arg(m_link->portName())); });
    // A request the link refuses fails the run at once, and the timer is never started.
    if (const LinkOutcome asked = m_link->requestGpsStatus(); !asked) {
        fail(asked.refusal);
        return;
    }
    m_gpsTimeout->start();
}

bool CliRun::outputFailed()
{
    if (OutputProblem().isEmpty())
        return false;
    // The reader of a pipe that has gone ("| head") took what it wanted: the end of the run.
    if (OutputReaderGone())
        finish(kExitSuccess);
    else
        fail(tr("cannot write to standard output: %1").arg(OutputProblem()));
    // True whenever the run was ended here.
    return true;
}

void CliRun::backup()
{
    const QString folder = m_options.arguments.constFirst();
    BackupSummary summary;
    try {
        // File errors are recorded per file, and the run fails saying nothing was saved.
        summary = WriteBackup(m_link->store(), folder);
    } catch (const FileError &error) {
        m_report.insert(QStringLiteral("problems"), jsonProblems(error.problems()));
        fail(error.message() + tr("; nothing was saved"));
        return;
    }
    m_report.insert(QStringLiteral("events"), jsonStrings(summary.events));
    m_report.insert(QStringLiteral("pulses"), jsonStrings(summary.pulses));
    m_report.insert(QStringLiteral("notSaved"), summary.notSaved);
    m_report.insert(QStringLiteral("files"), jsonStrings(summary.files));
    m_report.insert(QStringLiteral("numbered"), jsonStrings(summary.numberedFiles));
    m_report.insert(QStringLiteral("unrestorable"), jsonProblems(summary.unrestorable));
    // saved counts the names kept, and the device's total adds notSaved; for example, 100 saved
    // and 4 not saved reads "backed up 100 of the device's 104 texts".
    const qsizetype saved = summary.events.size() + summary.pulses.size();
    // All three conditions are joined by "; and " into one failure with exit 1, even though the
    // folder was written.
    QStringList problems;
    if (summary.notSaved > 0) {
        problems << tr("%1 were not saved, as LUXORA receives %2 at most")
                        .arg(summary.notSaved)
                        .arg(ListingStore::kCount);
    }
    if (!summary.unrestorable.isEmpty()) {
        problems << tr("restore would refuse it as it stands, the device's texts being kept as "
                       "they are: %1")
                        .arg(ProblemsText(summary.unrestorable));
    }
    if (!summary.unsyncedReason.isEmpty())
        problems << tr("its name may not last a power cut: %1").arg(summary.unsyncedReason);
    if (!problems.isEmpty()) {
        fail(tr("backed up %1 of the device's %2 texts into %3, but %4")
                 .arg(QString::number(saved), QString::number(saved + summary.notSaved), folder,
                      problems.join(tr("; and "))));
        return;
    }
    PrintSummary(tr("backed up %1 texts into %2").arg(saved).arg(folder));
    finish(kExitSuccess);
}

void CliRun::upload()
{
    try {
        // Room is checked before anything is sent, so a set that would not fit leaves the device
        // as it was.
        CheckDeviceRoom(m_link->store(), m_texts);
    } catch (const LuxoraError &error) {
        fail(tr("%1; nothing was sent to the device on %2")
                 .arg(error.message(), m_link->portName()));
        return;
    }
    // The plan is reported and noted before the upload starts, so an interrupted run still shows
    // what was meant.
    const RestorePlan plan = PlanRestore(m_link->store(), m_texts);
    m_report.insert(QStringLiteral("held"), plan.held);
    m_report.insert(QStringLiteral("replaced"), jsonTexts(plan.replaced));
    m_report.insert(QStringLiteral("kept"), jsonTexts(plan.kept));
    m_report.insert(QStringLiteral("added"), jsonTexts(plan.added));
    PrintNote(plan.description());
    m_uploader->start(m_texts);
}

void CliRun::uploadFinished(const UploadResult &result)
{
    // Texts are sent in m_texts order, so the first result.uploaded of them were sent and the rest
    // were not; 3 uploaded of 5 splits them 3 and 2.
    const QList<DeviceText> sent = m_texts.mid(0, result.uploaded);
    const QList<DeviceText> notSent = m_texts.mid(result.uploaded);
    m_report.insert(QStringLiteral("total"), result.total);
    m_report.insert(QStringLiteral("uploaded"), jsonStrings(paths(sent)));
    m_report.insert(QStringLiteral("notSent"), jsonStrings(paths(notSent)));
    m_report.insert(QStringLiteral("checked"), result.checked);
    m_report.insert(QStringLiteral("notHeld"), jsonStrings(result.notHeld));
    switch (result.outcome) {
    case UploadResult::Outcome::Done:
        // Answered is not enough: the device's listing must hold every text as sent.
        if (!result.succeeded()) {
            fail(result.summary());
            return;
        }
        PrintSummary(result.summary());
        finish(kExitSuccess);
        return;
    // Only interrupt cancels, so the status is the one it set, such as 143 for SIGTERM; the
    // message lists what was sent and what was not.
    case UploadResult::Outcome::Cancelled: {
        const QString uploaded = sent.isEmpty()
            ? QString()
            : QStringLiteral(" (%1)").arg(DescribedTexts(textNames(sent)));
        finish(m_interruptStatus,
               tr("interrupted: %1 of %2 texts uploaded%3; not sent: %4")
                   .arg(result.uploaded)
                   .arg(result.total)
                   .arg(uploaded, DescribedTexts(textNames(notSent))));
        return;
    }
    case UploadResult::Outcome::Failed:
        fail(result.summary());
        return;
    }
}

void CliRun::fire()
{
    const QString name = m_options.arguments.constFirst();
    // A name absent from the stored listing fails before anything is sent. When the listing was
    // cut at ListingStore::kCount, the message says the pulse may be among the texts that were not
    // kept.
    if (m_link->store().pulseEntry(name) < 0) {
        const int notListed = m_link->store().droppedLines();
        if (notListed > 0) {
            fail(tr("the device on %1 listed no pulse \"%2\" among the %3 texts LUXORA "
                    "receives; it may hold it among the %4 texts more it listed")
                     .arg(m_link->portName(), name)
                     .arg(ListingStore::kCount)
                     .arg(notListed));
            return;
        }
        fail(tr("the device on %1 holds no pulse \"%2\"").arg(m_link->portName(), name));
        return;
    }
    // Only bytes the port took were sent: a failed write is the command's failure, and a
    // command cut short is none the device can take.
    if (const LinkOutcome sent = m_link->testPulse(name.toUtf8()); !sent) {
        fail(sent.refusal + nothingDone());
        return;
    }
    finish(kExitSuccess);
}

void CliRun::interrupt(int signalNumber)
{
    // Signals that arrive after the end are ignored.
    if (m_finished)
        return;
    m_interrupted = true;
    // 128 plus the signal number, as a shell reports it: 130 for SIGINT, 143 for SIGTERM.
    m_interruptStatus = 128 + signalNumber;
    const QString stopped = signalNumber == SIGINT
        ? tr("interrupted")
        : tr("stopped by %1").arg(signalName(signalNumber));
    // During the final check every text was already answered, so the run ends now with the outcome
    // unknown.
    if (m_checking) {
        finish(m_interruptStatus,
               tr("%1 during the final check: every text was uploaded and answered, but whether "
                  "the device holds them as sent is not known")
                   .arg(stopped));
        return;
    }
    // The run stays open until the uploader reports back; it then ends in uploadFinished with the
    // Cancelled outcome.
    if (m_uploader->isRunning()) {
        m_uploader->cancel();
        PrintNote(tr("stopping once the device has answered the upload under way (Ctrl-C again "
                     "stops at once)"));
        return;
    }
    // Before run, nothing was sent to the device, so the message adds what was not done.
    if (m_running)
        finish(m_interruptStatus, stopped);
    else
        finish(m_interruptStatus,
               tr("%1 before the device was listed%2").arg(stopped, nothingDone()));
}

void CliRun::stopAtOnce()
{
    // Ends without waiting for the uploader, using the status that the earlier interrupt set.
    m_interrupted = true;
    finish(m_interruptStatus,
           m_uploader->isRunning()
               ? tr("stopped at once: the device had not answered the upload of %1 yet")
                     .arg(m_uploading)
               : tr("interrupted"));
}

void CliRun::fail(const QString &message)
{
    finish(kExitFailure, message);
}

void CliRun::failUnreached(const QString &message)
{
    // For failures before the device was acted on: the message gains what was not done.
    fail(message + nothingDone());
}

void CliRun::finish(int status, const QString &error)
{
    // std::exchange lets finish act only once. Later endings, such as a timeout after an answer or
    // a second signal, are dropped, so the first status and message stand.
    if (std::exchange(m_finished, true))
        return;
    if (!error.isEmpty())
        PrintError(error);
    // ok is true only for exit 0; error is written only when there is a message, so a success, or
    // the end of a gone pipe reader, has none.
    m_report.insert(QStringLiteral("ok"), status == kExitSuccess);
    if (!error.isEmpty())
        m_report.insert(QStringLiteral("error"), error);
    if (m_interrupted)
        m_report.insert(QStringLiteral("interrupted"), true);
    // Emitted once, carrying the exit status for the caller.
    emit finished(status);
}
