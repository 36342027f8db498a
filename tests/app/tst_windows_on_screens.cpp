// The bar and the tab windows on the virtual screen the suite runs on (a 1280x1024 screen, a
// 1024x768 laptop, 2560x1600 at scale 2): inside the screen's available area, never over the
// bar's tabs, and where designed wherever that fits (LUXORA_DESIGNED_PLACES set).
#include "luxora_run.h"
#include "windows/about/about.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QScreen>
#include <QTabBar>
#include <QTest>

namespace {
QList<QWidget *> tabWindows()
{
    return {Form_About, Form_BuildSequence, Form_PulseDesign,
            Form_Base->findChild<QWidget *>(QStringLiteral("Form_Timing"))};
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class WindowsOnScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void everyTabWindowLiesOnTheScreenBesideTheBar_data();
    void everyTabWindowLiesOnTheScreenBesideTheBar();
};

void WindowsOnScreensTest::everyTabWindowLiesOnTheScreenBesideTheBar_data()
{
    QTest::addColumn<bool>("dragged");
    QTest::newRow("as placed at start") << false;
    QTest::newRow("bar dragged to the bottom corner") << true;
}

void WindowsOnScreensTest::everyTabWindowLiesOnTheScreenBesideTheBar()
{
    QFETCH(bool, dragged);
    LuxoraRun run;
    const bool designed = !dragged && qEnvironmentVariableIsSet("LUXORA_DESIGNED_PLACES");
    if (designed)
        QCOMPARE(Form_Base->pos(), QPoint(370, 150));
    Form_Base->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form_Base));
    const QRect area = Form_Base->screen()->availableGeometry();
    if (dragged) {
        Form_Base->move(area.right() - Form_Base->frameGeometry().width(),
                        area.bottom() - Form_Base->frameGeometry().height());
        QTRY_VERIFY(Form_Base->pos().y() > area.center().y());
    }

    const QList<QWidget *> windows = tabWindows();
    // Every tab in turn, the first one chosen again last so that it is a change.
    for (const int tab : {1, 2, 3, 0}) {
        Form_Base->TabControl->setCurrentIndex(tab);
        QWidget *const window = windows[tab];
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect bar = Form_Base->frameGeometry();
        const QRect place = window->frameGeometry();
        const QString where = QStringLiteral("tab %1 at %2, bar at %3, area %4")
                                  .arg(tab)
                                  .arg(describe(place), describe(bar), describe(area));
        QVERIFY2(area.contains(bar), qPrintable(where));
        QVERIFY2(area.contains(place), qPrintable(where));
        QVERIFY2(!place.intersects(bar), qPrintable(where));
        QCOMPARE(window->width(), Form_Base->width());
        if (designed) {
            QCOMPARE(Form_Base->pos(), QPoint(370, 150));
            QCOMPARE(window->pos(), QPoint(370, 267));
        }
    }
}

QTEST_MAIN(WindowsOnScreensTest)
#include "tst_windows_on_screens.moc"
