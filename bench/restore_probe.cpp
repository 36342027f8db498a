// The real program restoring a backup folder into the device on the given port through Restore
// Device, as the operator does once the device is listed. Prints the time from the first upload
// written to the summary's message box, the time of the final listing, the GPS statuses that
// came during it, how many uploads were credited with their own numbered answer ("OK <n>", the
// n-th upload written) and how many were not confirmed, and the summary.

#include "app/application_windows.h"
#include "app/main_window.h"
#include "bench_serial_backend.h"
#include "core/protocol/device_commands.h"
#include "core/protocol/gps_status.h"
#include "link/device_link.h"
#include "ui/file_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

// Tells of the first message box shown, then closes it.
class SummaryWatcher : public QObject
{
public:
    std::function<void(const QMessageBox &)> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            shown(*box);
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 5 || arguments.at(1) != QLatin1String("--port")
        || arguments.at(3) != QLatin1String("--folder")) {
        std::fprintf(stderr, "usage: luxora-bench-restore --port PATH --folder DIR\n");
        return 2;
    }
    const QString folder = arguments.at(4);

    QElapsedTimer clock;
    clock.start();
    qint64 firstUpload = -1;
    qint64 listingAsked = -1;
    qint64 listingDone = -1;
    int uploads = 0;
    int credited = 0;
    int notConfirmed = 0;
    int listingStatuses = 0;
    // Which upload, counted as written, each link id stands for.
    QHash<UploadId, int> written;
    ApplicationWindows *shown = nullptr;
    auto *backend = new BenchSerialBackend([&](const QByteArray &bytes) {
        // Every upload, of a pulse or of the event, is a text in a command frame.
        if (bytes.startsWith(kCommandStart.toByteArray() + '<')) {
            ++uploads;
            if (shown != nullptr && shown->link().pendingUpload())
                written.insert(shown->link().pendingUpload()->id, uploads);
            if (firstUpload < 0)
                firstUpload = clock.nsecsElapsed();
        } else if (bytes == CommandFrame(kListingRequestBody) && firstUpload >= 0) {
            listingAsked = clock.nsecsElapsed();
        }
    });
    ApplicationWindows windows(backend, {arguments.at(2)});
    shown = &windows;
    const DeviceLink &link = windows.link();
    QObject::connect(&link, &DeviceLink::uploadAnswered, &app,
                     [&](UploadId id, const QByteArray &reply) {
                         if (reply == "OK " + QByteArray::number(written.value(id, -1)))
                             ++credited;
                     });
    QObject::connect(&link, &DeviceLink::uploadNotConfirmed, &app, [&] { ++notConfirmed; });
    // Statuses share the final listing's line.
    QObject::connect(&link, &DeviceLink::packetReceived, &app, [&](const QByteArray &body) {
        if (listingAsked >= 0 && listingDone < 0 && GpsStateFromReply(body))
            ++listingStatuses;
    });
    SetFileDialogHook([folder](const QFileDialog &) { return folder; });

    auto *restore = Form_Base->findChild<QAction *>(QStringLiteral("Action_RestoreDevice"));
    QObject::connect(&windows.link(), &DeviceLink::listingEnded, &app, [&] {
        if (listingAsked >= 0) {
            listingDone = clock.nsecsElapsed();
            return;
        }
        // Once the windows have taken the listing and asked for the GPS state.
        QTimer::singleShot(0, restore, &QAction::trigger);
    });
    SummaryWatcher watcher;
    watcher.shown = [&](const QMessageBox &box) {
        const qint64 told = clock.nsecsElapsed();
        std::printf("RESTORE_MS %.3f\nLISTING_MS %.3f\nLISTING_STATUSES %d\nUPLOADS %d\n"
                    "CREDITED %d\nNOT_CONFIRMED %d\nSUMMARY %s\n",
                    double(told - firstUpload) / 1e6, double(listingDone - listingAsked) / 1e6,
                    listingStatuses, uploads, credited, notConfirmed, qPrintable(box.text()));
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    app.installEventFilter(&watcher);
    Form_Base->show();
    QTimer::singleShot(120000, &app, [] {
        std::fprintf(stderr, "no summary within 120 s\n");
        QCoreApplication::exit(1);
    });
    return QApplication::exec();
}
