// A headless program fed a random sequence of device replies and operator actions in every
// link state. The store never holds more than its lines, no pulse is longer than the arrays,
// and the lists follow the store.
#include "app/application_windows.h"
#include "app/main_window.h"
#include "link/device_link.h"
#include "memory_serial_backend.h"
#include "ui/error_report.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cstdint>
#include <cstdlib>

namespace {
QApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_packet_handler";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    SetErrorReportHook([](const QString &) {});
    // Message boxes opened by a handler are closed at once.
    static QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start();
    return &app;
}

void checkInvariants(const DeviceLink &link)
{
    const ListingStore &store = link.store();
    if (store.LineCount() < 0 || store.LineCount() > ListingStore::kCount)
        abort();
    if (store.FirstPulseLine() < 0 || store.FirstPulseLine() > ListingStore::kCount)
        abort();
    // Once a listing has filled the pulse list, the sequence's list holds the same names.
    const QComboBox *pulses =
        Form_PulseDesign->findChild<QComboBox *>(QStringLiteral("ComboBox_FichiersImp"));
    const QComboBox *sequencePulses =
        Form_BuildSequence->findChild<QComboBox *>(QStringLiteral("ComboBox_ImpulseFiles"));
    if (pulses->count() > ListingStore::kCount)
        abort();
    if (pulses->count() > 0 && sequencePulses->model() != pulses->model())
        abort();
    if (Form_PulseDesign->draft().duration() > 200)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QApplication *app = application();
    auto *backend = new MemorySerialBackend;
    backend->setPorts({QStringLiteral("COM1")});
    ApplicationWindows windows(backend);
    windows.link().Timer_ConnexionTimer();

    size_t i = 0;
    while (i + 1 < size) {
        const uint8_t op = data[i++];
        switch (op % 5) {
        case 0:
        case 1: {
            const size_t length = std::min<size_t>(size - i, 1 + data[i] * 4);
            backend->inject(QByteArray(reinterpret_cast<const char *>(data + i), int(length)));
            i += length;
            break;
        }
        case 2:
            // An upload: the pulse's or the sequence's, while connected or not.
            if (data[i++] % 2)
                Guarded([] { Form_PulseDesign->SpeedButton_SendClick(); })();
            else
                Guarded([] { Form_BuildSequence->SpeedButton_SendClick(); })();
            break;
        case 3: {
            QComboBox *list =
                Form_PulseDesign->findChild<QComboBox *>(QStringLiteral("ComboBox_FichiersImp"));
            list->setCurrentIndex(list->count() > 0 ? data[i++] % list->count() : -1);
            Guarded([] { Form_PulseDesign->ComboBox_FichiersImpChange(nullptr); })();
            break;
        }
        case 4:
            Guarded([] { Form_BuildSequence->ComboBox_FichiersEveChange(); })();
            ++i;
            break;
        }
        checkInvariants(windows.link());
    }
    app->processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
