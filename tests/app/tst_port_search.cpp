/*
 * Tests the device link's serial port search against an in-memory serial backend. The search
 * builds a port table from the ports that open, then probes one kept port on each connexion tick.
 * It switches to the listing state once a probe is answered, and after ten empty rebuilds it gives
 * up and watches for new ports. Each test builds the windows, directly or through LuxoraRun, then
 * drives the search by calling Timer_ConnexionTimer by hand and injecting bytes into the backend.
 * It then checks the backend's event log, the progress bar, the labels and the link state. Events
 * are cleared before a tick whenever a test means to compare only what that tick did.
 */
#include "luxora_run.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

class PortSearchTest : public QObject
{
    Q_OBJECT
private slots:
    void scanKeepsThePortsThatOpen();
    void portNamesAreUsedWhole();
    void scanNeverWritesBeyondTheTable();
    void probesEachKeptPortUntilTheDeviceAnswers();
    void portWithCtsOffIsOpenedButNotProbed();
    void otherBodiesAreIgnoredWhileWaiting_data();
    void otherBodiesAreIgnoredWhileWaiting();
    void searchGivesUpAfterTenRebuildsWithoutPorts();
    void portThatAppearsAfterTheSearchGaveUpRestartsIt();
    void extraPortsJoinTheSystemList();
    void unpluggedDeviceIsSearchedForAgain();
};

void PortSearchTest::scanKeepsThePortsThatOpen()
{
    auto *backend = new MemorySerialBackend;
    backend->setPorts({"COM1", "COM3"});
    // COM1 refuses to open, so the scan made while the windows are built should keep only COM3.
    backend->setOpenFails("COM1");
    // Error reports from the failed open go to a no-op hook for this test; the empty hook is put
    // back at the end so the setting does not leak into later tests.
    SetErrorReportHook([](const QString &) {});
    ApplicationWindows windows(backend);
    // The combo box lists both system ports, while the port table and the bar's maximum count only
    // the port that opened.
    QCOMPARE(Form_Base->ComboBox_PortCom->count(), 2);
    QCOMPARE(Form_Base->link()->PortCount(), 1);
    QCOMPARE(Form_Base->link()->PortTable()[0], QStringLiteral("COM3"));
    QCOMPARE(Form_Base->ColorProgress_Connexion->maximum(), 1);
    QCOMPARE(Form_Base->ColorProgress_Connexion->value(), 0);
    QVERIFY(!Form_Base->link()->SdpoSerial()->Active());
    // The construction scan opens each port and closes the one that opened, so no port is left
    // active.
    QCOMPARE(backend->events(), (QStringList {"open-failed COM1", "open COM3", "close COM3"}));
    SetErrorReportHook({});
}

void PortSearchTest::portNamesAreUsedWhole()
{
    LuxoraRun run({"/dev/ttyUSB0"});
    // A path with slashes must reach both the table and the later open unchanged.
    QCOMPARE(Form_Base->link()->PortTable()[0], QStringLiteral("/dev/ttyUSB0"));
    run.backend->clearEvents();
    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->openPort(), QStringLiteral("/dev/ttyUSB0"));
}

void PortSearchTest::scanNeverWritesBeyondTheTable()
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("P%1").arg(i);
    LuxoraRun run(many);
    // Three hundred ports against a table of 255: the scan stops at 255 entries, the last kept
    // being P254, and the bar's range follows the count.
    QCOMPARE(Form_Base->link()->PortCount(), 255);
    QCOMPARE(Form_Base->link()->PortTable()[254], QStringLiteral("P254"));
    QCOMPARE(Form_Base->ColorProgress_Connexion->maximum(), 255);
}

void PortSearchTest::probesEachKeptPortUntilTheDeviceAnswers()
{
    LuxoraRun run({"COM1", "COM2"});
    // Clearing here makes each comparison below show only what one tick did.
    run.backend->clearEvents();

    // A tick closes the port probed before, opens the next one and writes the probe frame "$#%";
    // the bar's value counts the ports tried so far.
    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->events(), (QStringList {"open COM1", "write COM1 $#%"}));
    QCOMPARE(Form_Base->ColorProgress_Connexion->value(), 1);
    run.backend->clearEvents();

    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->events(), (QStringList {"close COM1", "open COM2", "write COM2 $#%"}));
    QCOMPARE(Form_Base->ColorProgress_Connexion->value(), 2);
    run.backend->clearEvents();

    // "##%" is taken as the device's answer: the link acknowledges with "$D%" on the same port,
    // stops the connexion timer, hides the bar and shows the GPS labels in red, awaiting data.
    run.backend->inject("##%");
    QCOMPARE(run.backend->events(), (QStringList {"write COM2 $D%"}));
    QVERIFY(!Form_Base->link()->Timer_Connexion()->isActive());
    QVERIFY(Form_Base->ColorProgress_Connexion->isHidden());
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"));
    QCOMPARE(Form_Base->Label_ConnexionUSB->palette().color(QPalette::WindowText),
             QColor(0x00, 0x80, 0x00));
    QVERIFY(!Form_Base->Image_LogoGPS->isHidden());
    QVERIFY(!Form_Base->Label_GPSStatus1->isHidden());
    QVERIFY(!Form_Base->Label_GPSStatus2->isHidden());
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Awaiting"));
    QCOMPARE(Form_Base->Label_GPSStatus2->text(), QStringLiteral("data"));
    QCOMPARE(Form_Base->Label_GPSStatus1->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Listing starts with an empty store, and COM2 stays open for it.
    QCOMPARE(Form_Base->link()->state(), LinkState::ReceivingListing);
    QCOMPARE(Form_Base->link()->store().LineCount(), 0);
    QCOMPARE(run.backend->openPort(), QStringLiteral("COM2"));
}

void PortSearchTest::portWithCtsOffIsOpenedButNotProbed()
{
    LuxoraRun run({"COM1", "COM2"});
    // With CTS off, the first tick only opens COM1; the next tick closes it and probes COM2.
    run.backend->setClearToSend("COM1", false);
    run.backend->clearEvents();
    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->events(), (QStringList {"open COM1"}));
    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->events(),
             (QStringList {"open COM1", "close COM1", "open COM2", "write COM2 $#%"}));
    // No byte ever reached COM1.
    QCOMPARE(run.backend->written("COM1"), QByteArray());
}

void PortSearchTest::otherBodiesAreIgnoredWhileWaiting_data()
{
    // Each row is a frame other than the probe answer "##%", so none of them may end the search.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("x") << QByteArray("#x%");
    QTest::newRow("empty body") << QByteArray("#%");
    QTest::newRow("END") << QByteArray("#END%");
    QTest::newRow("GPS") << QByteArray("#+%");
}

void PortSearchTest::otherBodiesAreIgnoredWhileWaiting()
{
    QFETCH(QByteArray, bytes);
    LuxoraRun run;
    // One tick sends a probe; the first takeWritten discards it, so the comparison after the
    // injection sees only what the link wrote in reply to it.
    Form_Base->link()->Timer_ConnexionTimer();
    run.takeWritten();
    run.backend->inject(bytes);
    QCOMPARE(run.takeWritten(), QByteArray());
    QCOMPARE(Form_Base->link()->state(), LinkState::Searching);
    QVERIFY(Form_Base->link()->Timer_Connexion()->isActive());
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Awaiting \r\nconnexion"));
}

void PortSearchTest::searchGivesUpAfterTenRebuildsWithoutPorts()
{
    LuxoraRun run(QStringList {});
    DeviceLink &link = run.link();
    QProgressBar *const bar = Form_Base->ColorProgress_Connexion;
    QCOMPARE(link.PortCount(), 0);
    // Nothing to try: an empty bar, never the busy look of a range 0..0.
    QVERIFY(bar->maximum() > bar->minimum());
    QCOMPARE(bar->value(), 0);
    // With no port to probe, each tick counts one more rebuild; for the first nine the timer keeps
    // running and the state stays Searching.
    for (int tick = 1; tick <= 9; ++tick) {
        link.Timer_ConnexionTimer();
        QCOMPARE(link.RescanCount(), tick);
        QVERIFY(link.Timer_Connexion()->isActive());
        QCOMPARE(link.state(), LinkState::Searching);
    }
    // The tenth rebuild stops the connexion timer, sets SearchGaveUp and starts the port watch at
    // kWatchIntervalMs.
    link.Timer_ConnexionTimer();
    QCOMPARE(link.RescanCount(), 10);
    QVERIFY(!link.Timer_Connexion()->isActive());
    QCOMPARE(link.state(), LinkState::SearchGaveUp);
    QVERIFY(link.Timer_PortWatch()->isActive());
    QCOMPARE(link.Timer_PortWatch()->interval(), DeviceLink::kWatchIntervalMs);
    QVERIFY(bar->maximum() > bar->minimum());
    QCOMPARE(bar->value(), 0);
}

void PortSearchTest::portThatAppearsAfterTheSearchGaveUpRestartsIt()
{
    LuxoraRun run({"COM1"});
    DeviceLink &link = run.link();
    // With CTS off on the only port the device can never be found, so ticking until the connexion
    // timer stops must end in SearchGaveUp.
    run.backend->setClearToSend("COM1", false);
    while (link.Timer_Connexion()->isActive())
        link.Timer_ConnexionTimer();
    QCOMPARE(link.state(), LinkState::SearchGaveUp);

    // The same ports, CTS still off: the watch goes on and writes nothing; the port is only
    // opened to read its CTS line, and closed again.
    run.backend->clearEvents();
    // Waiting one watch interval plus a margin lets at least one watch pass run in the real event
    // loop.
    QTest::qWait(DeviceLink::kWatchIntervalMs + 200);
    const QStringList looked = run.backend->events();
    // Every logged event must be an open or close of COM1; the failure message lists them all.
    for (const QString &event : looked)
        QVERIFY2(event == QLatin1String("open COM1") || event == QLatin1String("close COM1"),
                 qPrintable(looked.join(QLatin1String(", "))));
    QCOMPARE(run.backend->openPort(), QString());
    QCOMPARE(link.state(), LinkState::SearchGaveUp);

    // A new port: the search starts again from the first port and finds the device there.
    run.backend->setPorts({"COM1", "COM7"});
    // Waits up to one interval plus a margin for the watch to notice COM7.
    QTRY_COMPARE_WITH_TIMEOUT(link.state(), LinkState::Searching,
                              DeviceLink::kWatchIntervalMs + 500);
    // The watch stops, and the search restarts with the rebuild count back at 0 and both ports in
    // the table.
    QVERIFY(!link.Timer_PortWatch()->isActive());
    QVERIFY(link.Timer_Connexion()->isActive());
    QCOMPARE(link.RescanCount(), 0);
    QCOMPARE(link.PortCount(), 2);
    // The first tick tries COM1, whose CTS is still off, and the second reaches COM7 and probes
    // it.
    link.Timer_ConnexionTimer();
    link.Timer_ConnexionTimer();
    QCOMPARE(run.backend->openPort(), QStringLiteral("COM7"));
    run.backend->inject("##%");
    QCOMPARE(link.state(), LinkState::ReceivingListing);
    // COM7 got the probe followed by the acknowledgement of the answer.
    QCOMPARE(run.backend->written("COM7"), QByteArray("$#%$D%"));
}

void PortSearchTest::extraPortsJoinTheSystemList()
{
    auto *backend = new MemorySerialBackend;
    // "/dev/pts/7" is both a system port and an extra one; three combo entries mean it is listed
    // once, and "/dev/rfcomm0", known only as an extra, comes last.
    backend->setPorts({"COM1", "/dev/pts/7"});
    ApplicationWindows windows(backend, {"/dev/pts/7", "/dev/rfcomm0"});
    QCOMPARE(Form_Base->ComboBox_PortCom->count(), 3);
    QCOMPARE(Form_Base->ComboBox_PortCom->itemText(2), QStringLiteral("/dev/rfcomm0"));
}

void PortSearchTest::unpluggedDeviceIsSearchedForAgain()
{
    LuxoraRun run;
    // Connecting and then an empty listing bring the link to ShowingGps, the state left behind by
    // the unplug.
    run.connectDevice();
    run.list({});
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);

    // Unplugging closes the port, resets the label to red "Awaiting connexion", hides the GPS
    // widgets, shows the bar and resumes the search without any error report.
    run.backend->unplug();
    QCOMPARE(run.backend->openPort(), QString());
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Awaiting \r\nconnexion"));
    QCOMPARE(Form_Base->Label_ConnexionUSB->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(Form_Base->Image_LogoGPS->isHidden());
    QVERIFY(Form_Base->Label_GPSStatus1->isHidden());
    QVERIFY(Form_Base->Label_GPSStatus2->isHidden());
    QVERIFY(!Form_Base->ColorProgress_Connexion->isHidden());
    QCOMPARE(Form_Base->link()->state(), LinkState::Searching);
    QVERIFY(Form_Base->link()->Timer_Connexion()->isActive());
    QVERIFY(run.reports.isEmpty());

    // While the device is away its port is neither listed nor opened.
    run.backend->clearEvents();
    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->events(), QStringList());
    // Across the next two ticks COM1 is opened and closed as in a scan, then opened again and
    // probed.
    run.backend->plugIn(QStringLiteral("COM1"));
    Form_Base->link()->Timer_ConnexionTimer();
    Form_Base->link()->Timer_ConnexionTimer();
    QCOMPARE(run.backend->events(),
             (QStringList {"open COM1", "close COM1", "open COM1", "write COM1 $#%"}));
    run.backend->inject("##%");
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ReceivingListing);
    // Only the last three bytes are checked: the acknowledgement that follows the answer.
    QCOMPARE(run.backend->written("COM1").right(3), QByteArray("$D%"));
}

QTEST_MAIN(PortSearchTest)
#include "tst_port_search.moc"
