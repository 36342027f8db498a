/*
 * Benchmarks transfers against the device simulator. Each run fills a scratch store, starts a
 * paced simulator on a store, runs a client program against the simulator's port, and divides the
 * measured time by the time the same bytes need on the line. MeasureTransfer drives the
 * command-line client through a backup and then a restore into an empty store, and checks each
 * copy by comparing folder contents byte for byte. MeasureRestoreUnderGps drives a probe program
 * that reports its results as KEY value lines on its output. Each measure prints one row per
 * figure, which passes only when every run succeeded and the median ratio is under its bound.
 */
#include "transfer_runs.h"

#include "bench_fixtures.h"
#include "bench_stats.h"

#include "core/base/errors.h"
#include "core/protocol/device_commands.h"
#include "core/protocol/gps_status.h"
#include "core/protocol/line_settings.h"
#include "link/simulator_process.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

// Pulses filled into each bench store. The restore checks expect kPulses + 1 uploads: 20 texts
// with 19 here, the 20 that kRestoreDone and the row titles name.
constexpr int kPulses = 19;
// Longest wait for a client program to exit, two minutes; a run that takes longer counts as
// failed.
constexpr int kTimeoutMs = 120000;
// Frame sizes are taken once from the protocol's own framing functions, so the wire-byte sums
// below follow the frames as built.
const qint64 kListingEndBytes = ReplyFrame(kListingEnd).size();
const qint64 kListingRequestBytes = CommandFrame(kListingRequestBody).size();
// Compared exactly with the SUMMARY value the probe prints; any other wording fails the run.
const QString kRestoreDone =
    QStringLiteral("All 20 texts were uploaded, and the device holds each as sent.");

// Every file under folder, keyed by its path relative to folder, with its bytes. A file that
// cannot be opened still appears, with empty bytes, so its path still takes part in the
// comparisons.
QMap<QString, QByteArray> files(const QString &folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        found.insert(QDir(folder).relativeFilePath(file.fileName()),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return found;
}

// The time of the first line of the traffic log that wrote a command beginning so.
std::optional<qint64> firstSent(const QString &log, const QByteArray &commandStart)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Each log line is read as an ISO timestamp with milliseconds, a space, then "sent " and the
    // bytes written. The first line whose bytes begin with commandStart wins; no match, or an
    // unreadable log, gives nothing.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (line.mid(space).startsWith(" sent " + commandStart)) {
            return QDateTime::fromString(QString::fromLatin1(line.left(space)), Qt::ISODateWithMs)
                .toMSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

// Seconds that the given byte count needs on the line, taken from WireTime's duration.
double WireSeconds(qint64 bytes)
{
    return std::chrono::duration<double>(WireTime(bytes)).count();
}

// A measured time and the time its bytes need on the line. ratio says how many times slower than
// the line the transfer was: 2.1 s over 2.0 s gives 1.05, the bound the rows test.
struct Transfer
{
    double seconds = 0;
    double wireSeconds = 0;
    double ratio() const { return seconds / wireSeconds; }
};

// The texts of a store, framed once each: what an upload of all, or a listing of all, carries.
qint64 framedBytes(const QMap<QString, QByteArray> &texts)
{
    // Two texts of 100 and 50 bytes give 154: each adds its own size and two frame bytes.
    qint64 bytes = 0;
    for (const QByteArray &text : texts)
        bytes += text.size() + 2; // within "#" .. "%" or "$" .. "%"
    return bytes;
}

// The answers to a restore's uploads as the simulator gives them: "#OK%", or "#OK <n>%" when
// numbered.
qint64 answerBytes(int uploads, bool numbered)
{
    // Numbered answers grow with the number's digits (answer 9 has one digit, answer 10 two), so
    // the sum is built per upload rather than multiplied.
    qint64 bytes = 0;
    for (int n = 1; n <= uploads; ++n)
        bytes += ReplyFrame(numbered ? "OK " + QByteArray::number(n) : "OK").size();
    return bytes;
}

// A restore's bytes on the line: every upload and its answer, then the listing that checks them
// and the GPS statuses that came between the listing's lines.
qint64 restoreWireBytes(const QMap<QString, QByteArray> &texts, bool numbered = false,
                        int listingStatuses = 0)
{
    // The texts are counted twice, once as uploads and once as the listing returns them; every GPS
    // status adds the size of one received-state reply.
    return framedBytes(texts) + answerBytes(int(texts.size()), numbered) + kListingRequestBytes
        + framedBytes(texts) + kListingEndBytes
        + listingStatuses * ReplyFrame(GpsStatusReply(GpsState::Received)).size();
}

// luxora-cli against a new paced simulator on the store; the time from its first command of
// the kind to its exit, read on the same clock as the log's.
std::optional<Transfer> runCli(const QString &devsim, const QString &cli, const QString &store,
                               const QStringList &command, const QByteArray &timedCommand,
                               const QString &scratch, qint64 wireBytes)
{
    // The simulator serves the given store, paced and without seeding; if it fails to start, the
    // error is printed and the run gives nothing.
    SimulatorProcess simulator;
    try {
        simulator.start(devsim,
                        {QStringLiteral("--store"), store, QStringLiteral("--no-seed"),
                         QStringLiteral("--paced"), QStringLiteral("--quiet")});
    } catch (const LuxoraError &error) {
        std::fprintf(stderr, "transfer: %s\n", qPrintable(error.message()));
        return std::nullopt;
    }
    const QString port = simulator.portName();
    const QString log = scratch + QStringLiteral("/traffic.log");
    // runOnce passes one scratch folder to both the backup and the restore, so the earlier run's
    // log is removed first and the time read back belongs to this run.
    QFile::remove(log);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the client's data folder inside scratch instead of the user's own data folder.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch + QStringLiteral("/data"));
    program.setProcessEnvironment(environment);
    // Client errors show on this process's error output; the client's standard output is
    // discarded.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(
        cli, QStringList {QStringLiteral("--port"), port, QStringLiteral("--log"), log} + command);
    const bool finished = program.waitForFinished(kTimeoutMs);
    // The end time is taken right after the exit and before the simulator is stopped, on the wall
    // clock the log's timestamps use, so end minus the logged start is the transfer time.
    const qint64 end = QDateTime::currentMSecsSinceEpoch();
    simulator.stop();
    const std::optional<qint64> start = firstSent(log, timedCommand);
    // A timeout, a non-zero exit or a log without the timed command all count as a failed run.
    if (!finished || program.exitCode() != 0 || !start)
        return std::nullopt;
    return Transfer {double(end - *start) / 1000, WireSeconds(wireBytes)};
}

struct Round
{
    Transfer backup;
    Transfer restore;
};

// One backup and one restore, each on a new simulator: the full store is backed up into a folder,
// that folder is restored into an empty store, and both copies must equal the full store file for
// file.
std::optional<Round> runOnce(const QString &devsim, const QString &cli)
{
    QTemporaryDir scratch;
    const QString full = scratch.filePath(QStringLiteral("full"));
    const QString empty = scratch.filePath(QStringLiteral("empty"));
    const QString backup = scratch.filePath(QStringLiteral("backup"));
    if (!scratch.isValid() || !FillBenchStore(full, kPulses) || !QDir().mkpath(empty)) {
        std::fprintf(stderr, "transfer: cannot fill the store\n");
        return std::nullopt;
    }
    const QMap<QString, QByteArray> texts = files(full);
    // The backup is timed from the listing request. On the line it carries that request, every
    // text framed once and the listing's end.
    const auto backedUp = runCli(devsim, cli, full, {QStringLiteral("backup"), backup},
                                 CommandFrame(kListingRequestBody), scratch.path(),
                                 kListingRequestBytes + framedBytes(texts) + kListingEndBytes);
    if (!backedUp || files(backup) != texts) {
        std::fprintf(stderr, "transfer: the backup failed or differs from the store\n");
        return std::nullopt;
    }
    // The restore is timed from the first command beginning with this prefix; its wire bytes use
    // the defaults, unnumbered answers and no GPS statuses.
    const auto restored =
        runCli(devsim, cli, empty, {QStringLiteral("restore"), backup},
               kCommandStart.toByteArray() + '<', scratch.path(), restoreWireBytes(texts));
    if (!restored || files(empty) != texts) {
        std::fprintf(stderr, "transfer: the restore failed or differs from the store\n");
        return std::nullopt;
    }
    return Round {*backedUp, *restored};
}

} // namespace

// Only runs that succeed add ratios. A failed run is reported and skipped, which leaves complete
// false, so both rows fail even when the median of the other runs is under 1.05.
void MeasureTransfer(const QString &devsim, const QString &cli, int runs)
{
    std::vector<double> backup;
    std::vector<double> restore;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Round> round = runOnce(devsim, cli);
        if (!round) {
            std::fprintf(stderr, "transfer: run %d failed\n", i + 1);
            continue;
        }
        std::fprintf(stderr,
                     "transfer: backup %.3f s for %.3f s on the line, restore %.3f s for %.3f s\n",
                     round->backup.seconds, round->backup.wireSeconds, round->restore.seconds,
                     round->restore.wireSeconds);
        backup.push_back(round->backup.ratio());
        restore.push_back(round->restore.ratio());
    }
    // complete needs one ratio per run; the backup and restore lists always grow together, so
    // checking one of them is enough.
    const bool complete = int(backup.size()) == runs;
    PrintRow(QStringLiteral("9 backup of 20 texts, paced, time / wire time"),
             MedianAndWorst(backup, QStringLiteral("x"), 3, true), QStringLiteral("< x1.05"),
             complete && Median(backup) < 1.05);
    PrintRow(QStringLiteral("9 restore of 20 texts, paced, time / wire time"),
             MedianAndWorst(restore, QStringLiteral("x"), 3, true), QStringLiteral("< x1.05"),
             complete && Median(restore) < 1.05);
}

namespace {

// How the simulator behaves during a restore through the windows.
struct RestoreConditions
{
    // The defaults are the conditions of figure 11: GPS every 200 ms, with answers given at once
    // and unnumbered.
    int gpsIntervalMs = 200;
    // 0: the simulator answers once the upload has arrived.
    int answerDelayMs = 0;
    // When set, the simulator numbers its answers and windowsRestores expects one credited answer
    // per upload.
    bool numberedAnswers = false;
};

// credited is the probe's CREDITED value, 0 when the probe prints none.
struct WindowsRestore
{
    Transfer transfer;
    int credited = 0;
};

// The probe restores the full store into an empty simulator reporting its GPS state; nothing
// when it failed, an upload was not confirmed, or the device or the summary is not what was
// restored.
std::optional<WindowsRestore> restoreUnderGps(const QString &devsim, const QString &probe,
                                              const RestoreConditions &conditions)
{
    QTemporaryDir scratch;
    const QString full = scratch.filePath(QStringLiteral("full"));
    const QString empty = scratch.filePath(QStringLiteral("empty"));
    if (!scratch.isValid() || !FillBenchStore(full, kPulses) || !QDir().mkpath(empty)) {
        std::fprintf(stderr, "restore: cannot fill the store\n");
        return std::nullopt;
    }
    // The simulator options follow the conditions; late and numbered answers are added only when
    // asked for.
    QStringList options {
        QStringLiteral("--store"),        empty,
        QStringLiteral("--no-seed"),      QStringLiteral("--paced"),
        QStringLiteral("--gps-interval"), QString::number(conditions.gpsIntervalMs),
        QStringLiteral("--quiet")};
    if (conditions.answerDelayMs > 0)
        options << QStringLiteral("--late-upload") << QString::number(conditions.answerDelayMs);
    if (conditions.numberedAnswers)
        options << QStringLiteral("--numbered-answers");
    SimulatorProcess simulator;
    try {
        simulator.start(devsim, options);
    } catch (const LuxoraError &error) {
        std::fprintf(stderr, "restore: %s\n", qPrintable(error.message()));
        return std::nullopt;
    }
    const QString port = simulator.portName();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(probe, {QStringLiteral("--port"), port, QStringLiteral("--folder"), full});
    const bool finished = program.waitForFinished(kTimeoutMs);
    const QByteArray output = program.readAllStandardOutput();
    simulator.stop();
    // The probe's output is read as KEY value lines. Lines without a space, or starting with one,
    // are skipped, and a later line with the same key replaces an earlier one. A key absent from
    // the output reads as empty, so its number is 0.
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray &line : output.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            values.insert(line.left(space), line.mid(space + 1));
    }
    const QMap<QString, QByteArray> texts = files(full);
    const QString summary = QString::fromUtf8(values.value("SUMMARY"));
    const int notConfirmed = values.value("NOT_CONFIRMED").toInt();
    // The run passes only when the probe exited with 0, the summary matches word for word, the
    // simulator's store equals the full one and no upload went unconfirmed.
    if (!finished || program.exitCode() != 0 || summary != kRestoreDone || files(empty) != texts
        || notConfirmed != 0) {
        std::fprintf(stderr, "restore: %s; %d not confirmed; the device %s the texts\n",
                     qPrintable(summary), notConfirmed,
                     files(empty) == texts ? "holds" : "does not hold");
        return std::nullopt;
    }
    // The statuses the probe counted among the final listing's lines enter the wire bytes, since
    // they shared the line with the listing.
    const int listingStatuses = values.value("LISTING_STATUSES").toInt();
    std::fprintf(stderr, "restore: final listing %.3f s with %d statuses among its lines\n",
                 values.value("LISTING_MS").toDouble() / 1000, listingStatuses);
    // The time is the probe's RESTORE_MS in seconds; the wire time uses the same numbering as the
    // simulator's answers.
    return WindowsRestore {Transfer {values.value("RESTORE_MS").toDouble() / 1000,
                                     WireSeconds(restoreWireBytes(texts, conditions.numberedAnswers,
                                                                  listingStatuses))},
                           values.value("CREDITED").toInt()};
}

// Runs the restore so often; the ratios of those that succeeded, and whether all did and every
// upload of each was credited with its own answer when that is asked for.
std::vector<double> windowsRestores(const QString &devsim, const QString &probe, int runs,
                                    const RestoreConditions &conditions, bool *complete)
{
    // complete is set true at the start of each call and only ever turns false, so
    // MeasureRestoreUnderGps can pass the same flag to both calls.
    std::vector<double> ratios;
    *complete = true;
    for (int i = 0; i < runs; ++i) {
        const std::optional<WindowsRestore> restored = restoreUnderGps(devsim, probe, conditions);
        if (!restored) {
            std::fprintf(stderr, "restore: run %d failed\n", i + 1);
            *complete = false;
            continue;
        }
        const Transfer &transfer = restored->transfer;
        std::fprintf(stderr, "restore under GPS every %d ms: %.3f s for %.3f s on the line\n",
                     conditions.gpsIntervalMs, transfer.seconds, transfer.wireSeconds);
        if (conditions.numberedAnswers) {
            std::fprintf(stderr, "restore: %d of %d uploads credited with their own answer\n",
                         restored->credited, kPulses + 1);
        }
        // With numbered answers, a run that succeeded but did not credit exactly kPulses + 1
        // uploads still clears complete, while its ratio is kept.
        if (conditions.numberedAnswers && restored->credited != kPulses + 1)
            *complete = false;
        ratios.push_back(transfer.ratio());
    }
    return ratios;
}

} // namespace

// Prints two rows: the default conditions under a 1.05 bound, then a harder case under 1.10.
void MeasureRestoreUnderGps(const QString &devsim, const QString &probe, int runs)
{
    bool complete = false;
    const std::vector<double> ratios = windowsRestores(devsim, probe, runs, {}, &complete);
    PrintRow(QStringLiteral("11 restore of 20 texts, windows, paced, GPS every 200 ms, time / wire "
                            "time"),
             MedianAndWorst(ratios, QStringLiteral("x"), 3, true), QStringLiteral("< x1.05"),
             complete && Median(ratios) < 1.05);
    // {1, 50, true} follows RestoreConditions' field order: GPS every 1 ms, answers 50 ms late,
    // numbered.
    const std::vector<double> streamed =
        windowsRestores(devsim, probe, runs, {1, 50, true}, &complete);
    PrintRow(QStringLiteral("12 restore of 20 texts, windows, paced, GPS every 1 ms, answers "
                            "50 ms late and numbered, each upload credited with its own, time "
                            "/ wire time"),
             MedianAndWorst(streamed, QStringLiteral("x"), 3, true), QStringLiteral("< x1.10"),
             complete && Median(streamed) < 1.10);
}
