/*
 * Builds the program's windows by making a LuxoraRun in each test but the last, then checks them
 * through the globals Form_Base, Form_PulseDesign, Form_BuildSequence, Form_About and
 * Form_NewPulse. The tests cover the captions, sizes and start state of the band and its windows,
 * and how the first activation places About beneath the band. They also cover how a tab change
 * shows one window and hides the rest, and how widening the band moves its right-hand controls.
 * The remaining tests cover the message timer that clears comments, and how an exception thrown in
 * a handler wrapped by Guarded reaches the error report.
 */
#include "core/base/errors.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "windows/about/about.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void createsFiveWindowsWithTheirCaptions();
    void startStateShowsTheBandAwaitingTheDevice();
    void firstActivationPlacesAndShowsAboutBeneath();
    void laterActivationsMoveAndShowNothing();
    void tabChangePlacesTheChosenWindowAndHidesTheOthers_data();
    void tabChangePlacesTheChosenWindowAndHidesTheOthers();
    void wideningStretchesTheBandAndMovesTheGpsDisplay();
    void messageTimerEmptiesBothCommentsAndStops();
    void exceptionInAConnectedHandlerReachesTheReportAndTheLoopGoesOn();
    void reportIsAMessageBoxWithTheErrorText();
};

void MainWindowTest::createsFiveWindowsWithTheirCaptions()
{
    LuxoraRun run;
    QCOMPARE(Form_Base->windowTitle(), QStringLiteral("LUXORA   v1.1 - Vantel - Mars 2013"));
    QCOMPARE(Form_PulseDesign->windowTitle(), QStringLiteral("LUXORA v1.1 - Pulse Design"));
    QCOMPARE(Form_BuildSequence->windowTitle(), QStringLiteral("LUXORA v1.1 - Build Sequence"));
    QCOMPARE(Form_About->windowTitle(), QStringLiteral("LUXORA v1.1 - About..."));
    QCOMPARE(Form_NewPulse->windowTitle(), QStringLiteral("New Pulse"));
    // Created in order: the main window first, owning the other four in creation order, and
    // the Timing tab's window after them.
    const QList<QWidget *> windows =
        Form_Base->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Only real windows are kept: the band's own controls are direct children too, and isWindow
    // drops them, so the list holds just the owned windows in the order they were made.
    QList<QWidget *> topLevels;
    for (QWidget *w : windows) {
        if (w->isWindow())
            topLevels << w;
    }
    QCOMPARE(topLevels,
             (QList<QWidget *> {Form_PulseDesign, Form_BuildSequence, Form_About, Form_NewPulse,
                                Form_Base->findChild<QWidget *>(QStringLiteral("Form_Timing"))}));
    // Sizes are exact at creation; the minimum width of 500 is the same as the band's own minimum
    // checked in the next test.
    QCOMPARE(Form_PulseDesign->size(), QSize(845, 491));
    QCOMPARE(Form_BuildSequence->size(), QSize(846, 409));
    QCOMPARE(Form_About->size(), QSize(762, 445));
    QCOMPARE(Form_NewPulse->size(), QSize(204, 92));
    QCOMPARE(Form_About->minimumSize(), QSize(500, 330));
    QCOMPARE(Form_PulseDesign->minimumWidth(), 500);
    QCOMPARE(Form_BuildSequence->minimumWidth(), 500);
}

void MainWindowTest::startStateShowsTheBandAwaitingTheDevice()
{
    LuxoraRun run;
    // The band's height is pinned, since its minimum and maximum are both 85, so only its width
    // can change.
    QCOMPARE(Form_Base->pos(), QPoint(370, 150));
    QCOMPARE(Form_Base->size(), QSize(844, 85));
    QCOMPARE(Form_Base->minimumWidth(), 500);
    QCOMPARE(Form_Base->minimumHeight(), 85);
    QCOMPARE(Form_Base->maximumHeight(), 85);
    // Until a device answers, the status reads in red and the GPS display and port chooser stay
    // hidden.
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Awaiting \r\nconnexion"));
    QCOMPARE(Form_Base->Label_ConnexionUSB->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(Form_Base->Image_LogoGPS->isHidden());
    QVERIFY(Form_Base->Label_GPSStatus1->isHidden());
    QVERIFY(Form_Base->Label_GPSStatus2->isHidden());
    QVERIFY(Form_Base->ComboBox_PortCom->isHidden());
    QCOMPARE(Form_Base->Label_GPSStatus1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(Form_Base->Label_GPSStatus1->font().pixelSize(), 11);
    QVERIFY(Form_Base->Label_GPSStatus1->font().bold());
    QCOMPARE(Form_Base->TabControl->count(), 4);
    QCOMPARE(Form_Base->TabControl->tabText(0), QStringLiteral("About..."));
    QCOMPARE(Form_Base->TabControl->tabText(1), QStringLiteral("Build Sequence"));
    QCOMPARE(Form_Base->TabControl->tabText(2), QStringLiteral("Pulse Design"));
    QCOMPARE(Form_Base->TabControl->tabText(3), QStringLiteral("Timing"));
    QCOMPARE(Form_Base->TabControl->currentIndex(), 0);
    QCOMPARE(Form_Base->TabControl->focusPolicy(), Qt::NoFocus);
    // The connection timer polls every 600 ms from the start, while the message timer stays idle
    // until a message is shown.
    QCOMPARE(Form_Base->link()->Timer_Connexion()->interval(), 600);
    QVERIFY(Form_Base->link()->Timer_Connexion()->isActive());
    QCOMPARE(Form_Base->Timer_Messages->interval(), 2000);
    QVERIFY(!Form_Base->Timer_Messages->isActive());
    // The link starts out searching at port index 1 with no rescans yet, framing its serial
    // traffic with the start and stop strings.
    QCOMPARE(Form_Base->link()->state(), LinkState::Searching);
    QCOMPARE(Form_Base->link()->PortIndex(), 1);
    QCOMPARE(Form_Base->link()->RescanCount(), 0);
    QCOMPARE(Form_Base->link()->SdpoSerial()->StartString(), QByteArray("#"));
    QCOMPARE(Form_Base->link()->SdpoSerial()->StopString(), QByteArray("%"));
    // FirstActivation is still set, so the next activation is the one that places About.
    QVERIFY(Form_Base->FirstActivation);
}

void MainWindowTest::firstActivationPlacesAndShowsAboutBeneath()
{
    LuxoraRun run;
    Form_Base->show();
    Form_Base->activateWindow();
    // Waiting for the band to become active lets the activation event reach it, which runs its
    // first-activation step.
    QVERIFY(QTest::qWaitForWindowActive(Form_Base));
    // QTRY_VERIFY keeps the event loop turning, since About may appear only after the activation
    // handler has run.
    QTRY_VERIFY(Form_About->isVisible());
    // About sits directly under the band, with the band's x of 370, a y of 267 = 150 + 117 and the
    // band's width of 844.
    QCOMPARE(Form_About->pos(), QPoint(370, 267));
    QCOMPARE(Form_About->width(), 844);
    QVERIFY(!Form_PulseDesign->isVisible());
    QVERIFY(!Form_BuildSequence->isVisible());
    QVERIFY(!Form_NewPulse->isVisible());
    QVERIFY(!Form_Base->FirstActivation);
}

void MainWindowTest::laterActivationsMoveAndShowNothing()
{
    LuxoraRun run;
    Form_Base->show();
    // FormActivate is called directly; the first call uses up FirstActivation and places About.
    Form_Base->FormActivate();
    Form_About->hide();
    Form_Base->move(100, 100);
    // A second activation after the band moved to (100, 100) must neither show About again nor
    // move it from its first place.
    Form_Base->FormActivate();
    QVERIFY(!Form_About->isVisible());
    QCOMPARE(Form_About->pos(), QPoint(370, 267));
}

void MainWindowTest::tabChangePlacesTheChosenWindowAndHidesTheOthers_data()
{
    QTest::addColumn<int>("tab");
    // Rows need not follow tab order; the test's own setup makes each chosen tab a real change.
    QTest::newRow("Build Sequence") << 1;
    QTest::newRow("Pulse Design") << 2;
    QTest::newRow("About") << 0;
    QTest::newRow("Timing") << 3;
}

void MainWindowTest::tabChangePlacesTheChosenWindowAndHidesTheOthers()
{
    QFETCH(int, tab);
    LuxoraRun run;
    Form_Base->show();
    Form_Base->FormActivate();
    QWidget *const timing = Form_Base->findChild<QWidget *>(QStringLiteral("Form_Timing"));
    QVERIFY(timing && timing->isWindow());
    // Indexed like the tabs: 0 About, 1 Build Sequence, 2 Pulse Design, 3 Timing.
    QWidget *const windows[] = {Form_About, Form_BuildSequence, Form_PulseDesign, timing};
    Form_Base->move(200, 90);
    // The band's new place and width are what the chosen window must take.
    Form_Base->resize(900, 85);
    // Leave tab 0 first so that choosing it again is a change.
    Form_Base->TabControl->setCurrentIndex(tab == 0 ? 1 : 0);
    // All four places are noted before the change, so the check below can show that the windows
    // left hidden were not moved.
    QList<QPoint> placesBefore;
    for (QWidget *w : windows)
        placesBefore << w->pos();
    Form_Base->TabControl->setCurrentIndex(tab);

    int visible = 0;
    for (int i = 0; i < 4; ++i) {
        if (windows[i]->isVisible())
            ++visible;
        if (i == tab)
            continue;
        QVERIFY(!windows[i]->isVisible());
        QCOMPARE(windows[i]->pos(), placesBefore[i]);
    }
    QCOMPARE(visible, 1);
    QVERIFY(windows[tab]->isVisible());
    // The chosen window lands 117 pixels below the band's top, 90 + 117 = 207, and takes the
    // band's width of 900.
    QCOMPARE(windows[tab]->pos(), QPoint(200, 90 + 117));
    QCOMPARE(windows[tab]->width(), 900);
}

void MainWindowTest::wideningStretchesTheBandAndMovesTheGpsDisplay()
{
    LuxoraRun run;
    Form_Base->show();
    // The USB image and status label are expected to keep their place; only what sits to the right
    // is stretched or moved.
    const QRect usb = Form_Base->Image_USB->geometry();
    const QRect connexion = Form_Base->Label_ConnexionUSB->geometry();
    Form_Base->resize(1000, 85);
    // At width 1000 the panel and tab bar span the full width, the progress bar runs from x 216 to
    // 999, and the GPS logo ends at 996, four pixels in from the right edge.
    QCOMPARE(Form_Base->Panel_Comm->geometry(), QRect(0, 0, 1000, 61));
    QCOMPARE(Form_Base->ColorProgress_Connexion->geometry(), QRect(216, 20, 783, 20));
    QCOMPARE(Form_Base->Image_LogoGPS->geometry(), QRect(863, 0, 133, 57));
    QCOMPARE(Form_Base->Label_GPSStatus1->geometry(), QRect(918, 30, 70, 15));
    QCOMPARE(Form_Base->Label_GPSStatus2->geometry(), QRect(941, 42, 24, 15));
    QCOMPARE(Form_Base->TabControl->geometry(), QRect(0, 58, 1000, 30));
    QCOMPARE(Form_Base->Image_USB->geometry(), usb);
    QCOMPARE(Form_Base->Label_ConnexionUSB->geometry(), connexion);
    // The port chooser keeps its fixed place at x 448 whatever the width.
    QCOMPARE(Form_Base->ComboBox_PortCom->geometry(), QRect(448, 36, 100, 21));
}

void MainWindowTest::messageTimerEmptiesBothCommentsAndStops()
{
    LuxoraRun run;
    // A finished upload writes its comment in both the pulse window and the sequence window and
    // starts the message timer.
    run.connectDevice();
    run.list({EventText("P1"), PulseText("P1")});
    Form_BuildSequence->SpeedButton_SendClick();
    run.answerUpload();
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Upload completed"));
    QVERIFY(Form_Base->Timer_Messages->isActive());
    QSignalSpy ticks(Form_Base->Timer_Messages, &QTimer::timeout);
    // The timer's interval is 2000 ms; waiting up to 5000 ms leaves room for one tick.
    QVERIFY(ticks.wait(5000));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QString());
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QString());
    // One tick clears both comments and stops the timer, so it fires once per message.
    QVERIFY(!Form_Base->Timer_Messages->isActive());
}

void MainWindowTest::exceptionInAConnectedHandlerReachesTheReportAndTheLoopGoesOn()
{
    LuxoraRun run;
    QTimer thrower;
    thrower.setSingleShot(true);
    // Guarded wraps the slot so an exception raised inside the event loop is caught and handed to
    // the error report.
    QObject::connect(&thrower, &QTimer::timeout, &thrower,
                     Guarded([] { throw ConversionError("abc"); }));
    thrower.start(0);
    // Under LuxoraRun the report's text lands in run.reports, where it can be compared.
    QTRY_COMPARE(run.reports.size(), 1);
    QCOMPARE(run.reports.first(), QStringLiteral("\"abc\" is not a valid integer value"));
    bool ranLater = false;
    // A zero-delay timer that still runs afterwards shows the event loop goes on after the
    // exception.
    QTimer::singleShot(0, [&ranLater] { ranLater = true; });
    QTRY_VERIFY(ranLater);
}

void MainWindowTest::reportIsAMessageBoxWithTheErrorText()
{
    QString shown;
    // Without a LuxoraRun the report is a modal message box: AnswerNextModal checks its name, icon
    // and text, then accepts it so the Guarded call below can return.
    AnswerNextModal([&shown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString::fromLatin1(kErrorReportBoxName));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        shown = box->text();
        box->accept();
    });
    // Guarded returns a callable, and calling it at once runs the throwing lambda.
    Guarded([] { throw DivisionByZeroError(); })();
    QCOMPARE(shown, QStringLiteral("Division by zero"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
