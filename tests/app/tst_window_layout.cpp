// Every window after a listing: each control lies inside its parent, and the windows can be
// saved as pictures (LUXORA_SCREENSHOTS names the folder) for a person to look at.
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "windows/about/about.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QDir>
#include <QTest>

namespace {
// Controls outside their parent's area are cut off on screen.
QStringList controlsOutside(const QWidget *window)
{
    QStringList outside;
    // Only descendants inside this same top-level window are checked, and only shown ones with an
    // object name; names starting "qt_" belong to Qt's own children.
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window || control->isHidden() || control->objectName().isEmpty()
            || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect area = control->parentWidget()->rect();
        // A control fails when its geometry, in its parent's coordinates, is not wholly inside the
        // parent's rect.
        if (!area.contains(control->geometry()))
            outside << control->objectName();
    }
    return outside;
}
} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void everyControlLiesInsideItsWindow_data();
    void everyControlLiesInsideItsWindow();
};

void WindowLayoutTest::everyControlLiesInsideItsWindow_data()
{
    // One row per window, named by its object name.
    QTest::addColumn<QString>("window");
    for (const char *name :
         {"Form_Base", "Form_About", "Form_BuildSequence", "Form_PulseDesign", "Form_NewPulse"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void WindowLayoutTest::everyControlLiesInsideItsWindow()
{
    QFETCH(QString, window);
    LuxoraRun run;
    run.connectDevice();
    // One event and three pulses are listed and then a GPS frame is injected, so every window has
    // content before it is measured.
    run.list({EventText("SUNSET", "12"), PulseText("FLASH", 255, 255, 255, kSquare, 20),
              PulseText("SUNSET", 255, 96, 0, kSinus, 120),
              PulseText("PEAK", 0, 128, 255, kTriangle, 60)});
    run.backend->inject("#+%");
    Form_Base->show();
    QWidget *const windows[] = {Form_Base, Form_About, Form_BuildSequence, Form_PulseDesign,
                                Form_NewPulse};
    QWidget *shown = nullptr;
    // The window under test is picked by its object name.
    for (QWidget *w : windows) {
        if (w->objectName() == window)
            shown = w;
    }
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    // The main window's tab control reaches past its fixed height by design.
    QStringList outside = controlsOutside(shown);
    outside.removeAll(QStringLiteral("TabControl"));
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char(' '))));

    // The picture is grabbed in every run, and it is saved as the window's name plus ".png" only
    // when LUXORA_SCREENSHOTS is set, with the folder created if needed.
    const QImage picture = shown->grab().toImage();
    QCOMPARE(picture.size(), shown->size());
    const QString folder = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(picture.save(QDir(folder).filePath(window + QStringLiteral(".png"))));
    }
    // Hiding the window again keeps it from staying on screen after this row.
    shown->hide();
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
