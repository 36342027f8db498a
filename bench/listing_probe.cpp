// The real program against a device on the given port: prints the time from writing "$D%" to
// writing "$G%" (the whole listing handled) and the peak resident memory at that moment.

#include "bench_serial_backend.h"

#include "app/application_windows.h"
#include "app/main_window.h"
#include "core/protocol/device_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 || arguments.at(1) != QLatin1String("--port")) {
        std::fprintf(stderr, "usage: luxora-bench-listing --port PATH\n");
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    qint64 listingAsked = -1;
    // The listener times the span from the listing request to the first GPS request written after
    // it; any other bytes written are ignored.
    auto *backend = new BenchSerialBackend([&](const QByteArray &bytes) {
        if (bytes == CommandFrame(kListingRequestBody)) {
            listingAsked = clock.nsecsElapsed();
        } else if (bytes == CommandFrame(kGpsRequestBody) && listingAsked >= 0) {
            const qint64 listingDone = clock.nsecsElapsed();
            rusage usage {};
            // ru_maxrss is the peak resident size, which Linux reports in kilobytes, matching the
            // MAXRSS_KB label.
            getrusage(RUSAGE_SELF, &usage);
            std::printf("LISTING_MS %.3f\nMAXRSS_KB %ld\nLINES %d\n",
                        double(listingDone - listingAsked) / 1e6, usage.ru_maxrss,
                        Form_Base->link()->store().LineCount());
            std::fflush(stdout);
            // The quit is queued, so the write that called this listener returns before the event
            // loop ends.
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    // Only the port named on the command line is tried, because the bench backend lists no system
    // ports.
    ApplicationWindows windows(backend, {arguments.at(2)});
    Form_Base->show();
    // Exit code 1 tells the runner that no listing finished within 30 s.
    QTimer::singleShot(30000, &app, [] {
        std::fprintf(stderr, "no listing within 30 s\n");
        QCoreApplication::exit(1);
    });
    return QApplication::exec();
}
