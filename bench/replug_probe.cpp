// The real program against a device that goes away and comes back on the same port name: once
// while the search goes on and once after it has given up, each time after the operator tried
// Update, Send and a pulse choice while the device was away. Prints the time from the port's
// coming back to the band showing "Connected".

#include "app/application_windows.h"
#include "app/main_window.h"
#include "core/base/errors.h"
#include "link/device_link.h"
#include "link/qt_serial_backend.h"
#include "link/simulator_process.h"
#include "ui/error_report.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {

constexpr int kTimeoutMs = 30000;

bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A simulator on the store, under the fixed port name; gives whether it named its port.
bool plugIn(SimulatorProcess &simulator, const QString &devsim, const QTemporaryDir &folder,
            const QStringList &options)
{
    try {
        simulator.start(devsim,
                        QStringList {QStringLiteral("--store"), folder.filePath("store"),
                                     QStringLiteral("--link"), folder.filePath("port"),
                                     QStringLiteral("--quiet"), QStringLiteral("--gps-interval"),
                                     QStringLiteral("60000")}
                            + options,
                        kTimeoutMs);
    } catch (const LuxoraError &error) {
        std::fprintf(stderr, "replug: %s\n", qPrintable(error.message()));
        return false;
    }
    return true;
}

// What the operator tries while the device is away; each is refused with a message box,
// which the probe closes.
void actWhileAway()
{
    Form_PulseDesign->findChild<QComboBox *>(QStringLiteral("ComboBox_FichiersImp"))
        ->setCurrentIndex(0);
    Form_PulseDesign->ComboBox_FichiersImpChange(
        Form_PulseDesign->findChild<QComboBox *>(QStringLiteral("ComboBox_FichiersImp")));
    Form_PulseDesign->findChild<QToolButton *>(QStringLiteral("SpeedButton_Send"))->click();
    Form_BuildSequence->findChild<QToolButton *>(QStringLiteral("SpeedButton_Send"))->click();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 || arguments.at(1) != QLatin1String("--devsim")) {
        std::fprintf(stderr, "usage: luxora-bench-replug --devsim PATH\n");
        return 2;
    }
    const QString devsim = arguments.at(2);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    SetErrorReportHook([](const QString &message) {
        std::fprintf(stderr, "replug: error report: %s\n", qPrintable(message));
    });
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start();

    auto *backend = new QtSerialBackend;
    backend->setSystemPortsListed(false);
    ApplicationWindows windows(backend, {folder.filePath("port")});
    DeviceLink &link = windows.link();
    Form_Base->show();
    const auto connected = [] {
        return Form_Base->Label_ConnexionUSB->text() == QLatin1String("Connected");
    };

    // Listed, then unplugged once the listing has been read.
    SimulatorProcess first;
    if (!plugIn(first, devsim, folder, {QStringLiteral("--unplug-after"), QStringLiteral("9")})
        || !waitFor([&link] { return link.state() == LinkState::ShowingGps; })
        || !waitFor([&link] { return link.state() == LinkState::Searching; })) {
        std::fprintf(stderr, "replug: the first device was not listed and lost\n");
        return 1;
    }
    SimulatorProcess second;
    for (const bool afterGivingUp : {false, true}) {
        actWhileAway();
        if (afterGivingUp
            && !waitFor([&link] { return link.state() == LinkState::SearchGaveUp; })) {
            std::fprintf(stderr, "replug: the search did not give up\n");
            return 1;
        }
        SimulatorProcess &back = afterGivingUp ? second : first;
        back.process().waitForFinished(kTimeoutMs);
        if (!plugIn(back, devsim, folder, {})) {
            std::fprintf(stderr, "replug: the simulator did not start\n");
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        if (!waitFor(connected)) {
            std::fprintf(stderr, "replug: the device plugged in again was not found\n");
            return 1;
        }
        std::printf("%s %.1f\n", afterGivingUp ? "WATCHING_MS" : "SEARCHING_MS",
                    double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        if (!waitFor([&link] { return link.state() == LinkState::ShowingGps; }))
            return 1;
        back.process().terminate();
        if (!waitFor([&link] { return link.state() == LinkState::Searching; }))
            return 1;
    }
    return 0;
}
