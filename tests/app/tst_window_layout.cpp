// Every window after a listing: each control lies inside its parent, and the windows can be
// saved as pictures (LUXORA_SCREENSHOTS names the folder) for a person to look at.
#include "app/about.h"
#include "luxora_run.h"
#include "pulse/new_pulse.h"
#include "pulse/pulse_design.h"
#include "pulse/pulse_text.h"
#include "sequence/build_sequence.h"
#include "sequence/event_text.h"

#include <QDir>
#include <QTest>

namespace {
QByteArray pulseText(const QByteArray &name, int kind, int red, int green, int blue, int duration)
{
    const int maxLevel = Luminance(red, green, blue);
    const std::vector<ChartPoint> points =
        GenerateWave(kind, duration, maxLevel, red, green, blue, RGBToColor(red, green, blue));
    std::vector<ColorValue> bars;
    for (const ChartPoint &point : points)
        bars.push_back(point.color);
    return ComposePulseText(name, QByteArray::number(duration), QByteArray::number(maxLevel), kind,
                            RGBToColor(red, green, blue), bars);
}

// Controls outside their parent's area are cut off on screen.
QStringList controlsOutside(const QWidget *window)
{
    QStringList outside;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window || control->isHidden() || control->objectName().isEmpty()
            || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect area = control->parentWidget()->rect();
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
    run.list({ComposeEventText("SEQ1", QDate(2013, 2, 18), QTime(16, 38, 42), "SUNSET", "10", "12"),
              pulseText("FLASH", kSquare, 255, 255, 255, 20),
              pulseText("SUNSET", kSinus, 255, 96, 0, 120),
              pulseText("PEAK", kTriangle, 0, 128, 255, 60)});
    run.backend->inject("#+%");
    Form_Base->show();
    QWidget *const windows[] = {Form_Base, Form_About, Form_BuildSequence, Form_PulseDesign,
                                Form_NewPulse};
    QWidget *shown = nullptr;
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

    const QImage picture = shown->grab().toImage();
    QCOMPARE(picture.size(), shown->size());
    const QString folder = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(picture.save(QDir(folder).filePath(window + QStringLiteral(".png"))));
    }
    shown->hide();
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
