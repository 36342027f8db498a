// The pulse editor against the device simulator on a pseudo-terminal: a drawn curve undone,
// redone and uploaded, a duplicate stored under its new name, a preview that sends nothing.
// With LUXORA_SCREENSHOTS set, pictures of the window and the traffic log go to that folder.
#include "app/main_window.h"
#include "device_run.h"
#include "e2e_expectations.h"
#include "link/traffic/traffic_log.h"
#include "pulse_window_controls.h"
#include "ui/pulse_chart.h"
#include "user_actions.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace {

// A 600000 GPS interval keeps receiver reports rare, so the traffic in these tests is almost all
// editing.
const QStringList kQuietReceiver {QStringLiteral("--gps-interval"), QStringLiteral("600000")};

// This is the store-relative path of a pulse file; for example, "RAMP" becomes "impuls/RAMP.imp".
QString pulseFile(const QString &name)
{
    return QStringLiteral("impuls/%1.imp").arg(name);
}

// Nothing is grabbed unless LUXORA_SCREENSHOTS names a folder. The picture is saved there under
// the given name.
void saveScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (!folder.isEmpty())
        Form_PulseDesign->grab().save(QDir(folder).filePath(name));
}

// A key pressed in the pulse window, made the active window as a click into it makes it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(Form_PulseDesign);
    // Activation is awaited because it may take effect only after events are processed. If the
    // wait fails, it returns from press only, not from the test.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form_PulseDesign));
    QTest::keyClick(PulseControl<QLineEdit>("Edit_ImpulseDuration"), key, modifiers);
}

// The stroke presses at the first point, moves through every point with the left button held (the
// first point again included) and releases at the last. positionOf turns milliseconds and level
// into chart pixels.
void stroke(const QList<QPair<double, int>> &points)
{
    PulseChart *chart = PulseControl<PulseChart>("Chart_Impulse");
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier,
                      chart->positionOf(points.first().first, points.first().second));
    for (const auto &[ms, level] : points) {
        const QPoint at = chart->positionOf(ms, level);
        // The move event is built by hand so that it carries the held left button in its buttons
        // state.
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    }
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier,
                        chart->positionOf(points.last().first, points.last().second));
}

} // namespace

class PulseEditingEndToEndTest : public QObject
{
    Q_OBJECT
private slots:
    void drawnCurveIsUndoneRedoneAndStoredAsShown();
    void duplicateIsStoredUnderItsNewName();
};

void PulseEditingEndToEndTest::drawnCurveIsUndoneRedoneAndStoredAsShown()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    QTemporaryDir logFolder;
    const QString shots = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    TrafficLog log(logFolder.path(),
                   shots.isEmpty() ? QString() : QDir(shots).filePath("pulse_editing_traffic.log"));
    log.attach(Form_Base->link());
    Form_PulseDesign->show();

    const QString name = PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText();
    // This is the pulse file exactly as the device holds it after the listing. It must not be
    // empty for the undo comparison to mean anything.
    const QByteArray listed = run.storedFile(pulseFile(name));
    QVERIFY(!listed.isEmpty());
    saveScreen(QStringLiteral("pulse_editing_1_listed.png"));
    const int duration = Form_PulseDesign->draft().duration();
    // The three points span the pulse; a duration of 200 gives (0.5, 20), (100, 120) and (199.5,
    // 30).
    stroke({{0.5, 20}, {duration / 2.0, 120}, {duration - 0.5, 30}});
    const PulseDraft drawn = Form_PulseDesign->draft();
    QVERIFY(drawn.differsFrom(listed));
    saveScreen(QStringLiteral("pulse_editing_2_drawn.png"));

    press(Qt::Key_Z, Qt::ControlModifier);
    // Undo must restore the listed file byte for byte once the draft is rendered as file text
    // under the same name.
    QCOMPARE(Form_PulseDesign->draft().text(name.toUtf8()), listed);
    press(Qt::Key_Y, Qt::ControlModifier);
    // Redo must bring back the drawn draft exactly.
    QVERIFY(Form_PulseDesign->draft() == drawn);

    // The preview plays on the lamp and writes nothing.
    const qsizetype writes = run.written.size();
    // The preview is switched on and off around a 60 ms wait, and the count of writes must not
    // change.
    PulseControl<QAction>("Action_Preview")->trigger();
    QTest::qWait(60);
    saveScreen(QStringLiteral("pulse_editing_3_preview.png"));
    PulseControl<QAction>("Action_Preview")->trigger();
    QCOMPARE(run.written.size(), writes);

    Click(PulseControl<QToolButton>("SpeedButton_Send"));
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);
    const QByteArray stored = run.storedFile(pulseFile(name));
    // The device must store exactly the drawn draft's text, which includes an empty type block.
    QCOMPARE(stored, drawn.text(name.toUtf8()));
    QVERIFY(stored.contains("<type>\r\n</type>"));
    // The device holds what is shown.
    QVERIFY(PulseControl<QLabel>("Label_NotSent")->isHidden());
    // The traffic log is flushed so its file is complete before the checks end.
    log.flush();
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void PulseEditingEndToEndTest::duplicateIsStoredUnderItsNewName()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    Form_PulseDesign->show();
    const QString name = PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText();
    const QByteArray original = run.storedFile(pulseFile(name));

    // The name dialog is answered with TWIN before Ctrl+D opens it.
    AnswerNameDialog(QStringLiteral("TWIN"));
    press(Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);
    QByteArray expected = original;
    // The only change expected in the copy is its name line; for example, "\r\nRAMP.imp\r\n"
    // becomes "\r\nTWIN.imp\r\n".
    expected.replace("\r\n" + name.toUtf8() + ".imp\r\n", "\r\nTWIN.imp\r\n");
    QCOMPARE(run.storedFile(pulseFile(QStringLiteral("TWIN"))), expected);
    // The source pulse must stay on the device unchanged.
    QCOMPARE(run.storedFile(pulseFile(name)), original);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(),
             QStringLiteral("TWIN"));
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

QTEST_MAIN(PulseEditingEndToEndTest)
#include "tst_e2e_pulse_editing.moc"
