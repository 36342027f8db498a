/*
 * Turns the command line into DevsimOptions. Every option is declared with its help text;
 * QCommandLineParser handles help, version and unknown options, and the code after it rejects what
 * the parser lets through: stray arguments, --quiet with --verbose, and numbers below their
 * minimum. Flags are copied straight into the options and fault modes, and each number goes
 * through NumberOption, whose failure makes the whole parse give nothing with the reason in
 * *error. Options not given keep the struct defaults, so unplugging and stalling stay at -1,
 * never.
 */
#include "devsim/devsim_options.h"

#include "core/protocol/line_settings.h"

#include <QCommandLineParser>

namespace {

// A whole number of at least minimum, or nothing.
std::optional<int> NumberOption(const QCommandLineParser &parser, const QString &name, int minimum,
                                QString *error)
{
    // toInt fails on empty or non-numeric text and on values outside int. Example: "--gps-interval
    // 0" with minimum 1 gives "--gps-interval needs a whole number of at least 1, not "0"".
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < minimum) {
        *error = QStringLiteral("--%1 needs a whole number of at least %2, not \"%3\"")
                     .arg(name)
                     .arg(minimum)
                     .arg(parser.value(name));
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<DevsimOptions> ParseDevsimOptions(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the LUXORA flash device on a pseudo-terminal.\n"
        "\n"
        "Prints \"PORT <slave path>\" as the first line and \"STORE <folder>\" as the second\n"
        "line on stdout, then answers the LUXORA commands on that port until it is stopped\n"
        "(SIGINT, SIGTERM or SIGHUP) or unplugged by --unplug-after. Start LUXORA with\n"
        "--port <slave path> (or the --link path) to use it. Logs go to stderr.\n"
        "Exit status: 0 when stopped or unplugged, 1 when it cannot start, 2 for bad options."));
    parser.addHelpOption();
    parser.addVersionOption();

    // Empty when not given, which Run takes as a new temporary folder.
    const QCommandLineOption store(
        QStringLiteral("store"),
        QStringLiteral("Folder of the device's files: the event as event.eve and each pulse as "
                       "impuls/<name>.imp, the text bytes without framing. Created when missing; "
                       "seeded with seven pulses and one event when empty. Default: a new "
                       "temporary folder, removed at exit."),
        QStringLiteral("dir"));
    const QCommandLineOption link(
        QStringLiteral("link"),
        QStringLiteral("Also make <path> a symbolic link to the slave, removed at exit. An "
                       "existing symbolic link there is replaced; any other file is refused."),
        QStringLiteral("path"));
    const QCommandLineOption noSeed(QStringLiteral("no-seed"),
                                    QStringLiteral("Leave an empty store empty."));
    const QCommandLineOption noEnd(QStringLiteral("no-end"),
                                   QStringLiteral("Never close the listing with \"END\"."));
    const QCommandLineOption silent(
        QStringLiteral("silent"),
        QStringLiteral("Answer the probe \"$#%\" but nothing else after it."));
    // 0 is accepted and answers at once, unless the line's own time makes the answer later.
    const QCommandLineOption lateUpload(
        QStringLiteral("late-upload"),
        QStringLiteral("Store uploads at once but answer them <ms> milliseconds later."),
        QStringLiteral("ms"));
    const QCommandLineOption noUploadAnswer(QStringLiteral("no-upload-answer"),
                                            QStringLiteral("Store uploads without answering."));
    const QCommandLineOption garbage(
        QStringLiteral("garbage"),
        QStringLiteral("Send a few random bytes, never \"#\", before every reply."));
    const QCommandLineOption badLine(
        QStringLiteral("bad-line"),
        QStringLiteral("Add one listing line without any tags just before \"END\"."));
    const QCommandLineOption paced(
        QStringLiteral("paced"),
        QStringLiteral("Send, and take in commands, no faster than the real line: %1 bit/s, %2 "
                       "bits a byte.")
            .arg(kLineBitsPerSecond)
            .arg(kBitsPerByte));
    const QCommandLineOption numberedAnswers(
        QStringLiteral("numbered-answers"),
        QStringLiteral("Name the upload in its answer: \"OK <n>\" or \"ERR <n>\", <n> counting "
                       "the uploads taken since the start, from 1."));
    // 0 is accepted: the simulator then sends no listing reply at all before unplugging.
    const QCommandLineOption unplugAfter(
        QStringLiteral("unplug-after"),
        QStringLiteral(
            "Close the port like an unplugged device once <n> replies of a listing "
            "(\"END\" included) have been sent and read (or after 10 s unread), then exit "
            "with status 0. No unplugging when the listing is shorter."),
        QStringLiteral("n"));
    // 0 is accepted: the listing sends no texts, and GPS statuses start at once.
    const QCommandLineOption stallListingAfter(
        QStringLiteral("stall-listing-after"),
        QStringLiteral("Stop each listing after <n> of its texts, never sending \"END\", and "
                       "send GPS status replies from then on as after \"$G%\": a listing that "
                       "stalls while statuses go on."),
        QStringLiteral("n"));
    // The default value makes this option always readable, so it is checked even when not given.
    const QCommandLineOption stallFromListing(
        QStringLiteral("stall-from-listing"),
        QStringLiteral("With --stall-listing-after: the listings before the <k>-th, counting "
                       "from 1, are sent whole (default 1: every listing stalls)."),
        QStringLiteral("k"), QStringLiteral("1"));
    // The default "1000" likewise means its value is always present for NumberOption.
    const QCommandLineOption gpsInterval(
        QStringLiteral("gps-interval"),
        QStringLiteral("Milliseconds between GPS status replies after \"$G%\" (default 1000). "
                       "The first three are \"-\", then \"+\", with \"@\" and \"*\" now and "
                       "then."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Log failures only."));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Log every command received and every reply sent."));
    parser.addOptions({store, link, noSeed, noEnd, silent, lateUpload, noUploadAnswer, garbage,
                       badLine, paced, numberedAnswers, unplugAfter, stallListingAfter,
                       stallFromListing, gpsInterval, quiet, verbose});
    // Prints and exits for --help, --version and unknown options; nothing below runs in those
    // cases.
    parser.process(arguments);

    // The tool takes options only; the first stray argument is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments()[0]);
        return std::nullopt;
    }
    // The level is one of three, so asking for two opposite ones is refused rather than one
    // silently winning.
    if (parser.isSet(quiet) && parser.isSet(verbose)) {
        *error = QStringLiteral("--quiet and --verbose exclude each other");
        return std::nullopt;
    }

    DevsimOptions options;
    options.storeFolder = parser.value(store);
    options.linkPath = parser.value(link);
    options.seed = !parser.isSet(noSeed);
    options.paced = parser.isSet(paced);
    options.numberedAnswers = parser.isSet(numberedAnswers);
    // Quiet wins the check order only in form: both set has already been refused above.
    options.logLevel = parser.isSet(quiet)
        ? LogLevel::Quiet
        : (parser.isSet(verbose) ? LogLevel::Verbose : LogLevel::Normal);
    options.faults.noEnd = parser.isSet(noEnd);
    options.faults.silent = parser.isSet(silent);
    options.faults.noUploadAnswer = parser.isSet(noUploadAnswer);
    options.faults.garbage = parser.isSet(garbage);
    options.faults.badLine = parser.isSet(badLine);

    // The first name is the long one, so errors read "--gps-interval" rather than a short form.
    const auto interval = NumberOption(parser, gpsInterval.names().constFirst(), 1, error);
    if (!interval)
        return std::nullopt;
    options.gpsIntervalMs = *interval;
    // Unset, the fault keeps its default of 0: answers are not held back.
    if (parser.isSet(lateUpload)) {
        const auto late = NumberOption(parser, lateUpload.names().constFirst(), 0, error);
        if (!late)
            return std::nullopt;
        options.faults.lateUploadMs = *late;
    }
    // Unset, this stays -1, which never equals the count of sent replies, so no unplugging.
    if (parser.isSet(unplugAfter)) {
        const auto count = NumberOption(parser, unplugAfter.names().constFirst(), 0, error);
        if (!count)
            return std::nullopt;
        options.faults.unplugAfter = *count;
    }
    // Unset, this stays -1 and the simulator's stall test is never true.
    if (parser.isSet(stallListingAfter)) {
        const auto count = NumberOption(parser, stallListingAfter.names().constFirst(), 0, error);
        if (!count)
            return std::nullopt;
        options.faults.stallListingAfter = *count;
    }
    // Checked even without --stall-listing-after; 0 is refused. Example: 3 sends the first two
    // listings whole and stalls from the third on.
    const auto from = NumberOption(parser, stallFromListing.names().constFirst(), 1, error);
    if (!from)
        return std::nullopt;
    options.faults.stallFromListing = *from;
    return options;
}
