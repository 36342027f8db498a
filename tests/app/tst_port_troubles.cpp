// The band says why no port is the device, per port, from the first scan on; shows the port
// once connected; the Port menu chooses a port and searches again.
#include "app/port_status.h"
#include "app/port_trouble_text.h"
#include "luxora_run.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

// Registers PortTrouble::Kind with Qt's meta-type system so that values of it can be held in a
// QVariant.
Q_DECLARE_METATYPE(PortTrouble::Kind)

class PortTroublesTest : public QObject
{
    Q_OBJECT
private slots:
    void theBandSaysWhyThePortIsNotTheDevice_data();
    void theBandSaysWhyThePortIsNotTheDevice();
    void theMostTellingPortIsShown_data();
    void theMostTellingPortIsShown();
    void thePortMenuChoosesAPortTriedFirst();
};

void PortTroublesTest::theBandSaysWhyThePortIsNotTheDevice_data()
{
    // setUp names the fault the backend plays on COM1; ticks is how many connexion ticks run after
    // the rescan; reason is the full text expected in the band's tooltip.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("reason");
    // Open failures are already known from the scan, so these rows need no tick; CTS off and no
    // answer show only after one tick has tried the port.
    QTest::newRow("permission denied, told at the first scan")
        << "permission" << 0
        << "COM1: Permission denied: add your user to the dialout group (sudo usermod -aG "
           "dialout $USER), then log in again";
    QTest::newRow("held by another program") << "in use" << 0 << "COM1: in use by another program";
    QTest::newRow("the system's own words")
        << "gone" << 0 << "COM1: cannot be opened: No such file";
    QTest::newRow("CTS off once tried") << "cts" << 1 << "COM1: CTS off";
    QTest::newRow("no answer to the probe") << "silent" << 1 << "COM1: no answer";
}

void PortTroublesTest::theBandSaysWhyThePortIsNotTheDevice()
{
    QFETCH(QString, setUp);
    QFETCH(int, ticks);
    QFETCH(QString, reason);
    LuxoraRun run;
    // The window is shown so that isVisible reflects whether the band and the port label are
    // actually displayed.
    Form_Base->show();
    if (setUp == QLatin1String("permission"))
        run.backend->setOpenFails(QStringLiteral("COM1"), {PortTrouble::PermissionDenied, {}});
    if (setUp == QLatin1String("in use"))
        run.backend->setOpenFails(QStringLiteral("COM1"), {PortTrouble::InUse, {}});
    if (setUp == QLatin1String("gone"))
        run.backend->setOpenFails(QStringLiteral("COM1"),
                                  {PortTrouble::CannotOpen, QStringLiteral("No such file")});
    if (setUp == QLatin1String("cts"))
        run.backend->setClearToSend(QStringLiteral("COM1"), false);
    // Search Again rescans at once, as the start does.
    Form_Base->portStatus->searchAgainAction->trigger();
    for (int i = 0; i < ticks; ++i)
        run.link().Timer_ConnexionTimer();

    // The band is found by object name.
    QLabel *const trouble = Form_Base->findChild<QLabel *>(QStringLiteral("Label_PortTrouble"));
    QVERIFY(trouble && trouble->isVisible());
    QCOMPARE(trouble->toolTip(), reason);
    // Cut to the band's width, never changed.
    const QString shown = trouble->text();
    // A trailing ellipsis (U+2026) is dropped before the check, so a shown "COM1: in use…" passes
    // as long as "COM1: in use" begins the full reason.
    QVERIFY2(reason.startsWith(shown.chopped(shown.endsWith(QChar(0x2026)) ? 1 : 0)),
             qPrintable(shown));
    // While a trouble is shown the port label stays hidden.
    QVERIFY(!Form_Base->findChild<QLabel *>(QStringLiteral("Label_Port"))->isVisible());

    if (setUp == QLatin1String("silent")) {
        // Once the probe is answered the band hides, and the port label names the connected port
        // instead.
        run.backend->inject(ReplyFrame(kProbeAnswer));
        QVERIFY(!trouble->isVisible());
        QLabel *const port = Form_Base->findChild<QLabel *>(QStringLiteral("Label_Port"));
        QVERIFY(port->isVisible());
        QCOMPARE(port->text(), QStringLiteral("Port COM1"));
    }
}

void PortTroublesTest::theMostTellingPortIsShown_data()
{
    // named holds the ports given on the command line; expected is the port whose trouble
    // MostTellingPort should pick.
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QString>("expected");
    // With nothing named, PermissionDenied on ttyUSB0 is picked over NoAnswer, CtsOff and InUse on
    // the other ports.
    QTest::newRow("the user may not open ttyUSB0") << QStringList() << "/dev/ttyUSB0";
    // ttyS0 is named and has a trouble, so it is picked despite its milder NoAnswer; rfcomm0 has
    // no entry in the map.
    QTest::newRow("a port named on the command line first")
        << QStringList {"/dev/ttyS0", "/dev/rfcomm0"} << "/dev/ttyS0";
    // ttyACM9 is named but has no entry in the map, so the choice falls back to ttyUSB0.
    QTest::newRow("a named port without trouble yet is skipped")
        << QStringList {"/dev/ttyACM9"} << "/dev/ttyUSB0";
}

void PortTroublesTest::theMostTellingPortIsShown()
{
    QFETCH(QStringList, named);
    QFETCH(QString, expected);
    const QMap<QString, PortTrouble> troubles {
        {QStringLiteral("/dev/ttyS0"), {PortTrouble::NoAnswer, {}}},
        {QStringLiteral("/dev/ttyS1"), {PortTrouble::CtsOff, {}}},
        {QStringLiteral("/dev/ttyUSB0"), {PortTrouble::PermissionDenied, {}}},
        {QStringLiteral("/dev/ttyUSB1"), {PortTrouble::InUse, {}}},
    };
    QCOMPARE(MostTellingPort(troubles, named), expected);
    // With no troubles at all the result is an empty name.
    QVERIFY(MostTellingPort({}, named).isEmpty());
}

void PortTroublesTest::thePortMenuChoosesAPortTriedFirst()
{
    LuxoraRun run({QStringLiteral("COM1"), QStringLiteral("COM2")});
    Form_Base->show();
    // One tick with COM1's CTS off records the "COM1: CTS off" trouble, which the Port menu then
    // lists as an entry.
    run.backend->setClearToSend(QStringLiteral("COM1"), false);
    run.link().Timer_ConnexionTimer();
    QMenu *const menu = Form_Base->findChild<QMenu *>(QStringLiteral("Menu_Port"));
    QVERIFY(menu);
    // The menu is popped up for real so that the Return key goes through its own activation of the
    // active action.
    menu->popup(Form_Base->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QStringList texts;
    QAction *com2 = nullptr;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        if (action->text() == QLatin1String("COM2"))
            com2 = action;
    }
    QVERIFY2(texts.contains(QStringLiteral("COM1: CTS off")), qPrintable(texts.join('|')));
    QVERIFY(com2);
    menu->setActiveAction(com2);
    QTest::keyClick(menu, Qt::Key_Return);
    // Choosing COM2 records it as the chosen port, and the next tick opens COM2 rather than
    // starting from COM1.
    QCOMPARE(run.link().chosenPort(), QStringLiteral("COM2"));
    run.link().Timer_ConnexionTimer();
    QCOMPARE(run.link().portName(), QStringLiteral("COM2"));
    QCOMPARE(run.backend->openPort(), QStringLiteral("COM2"));
}

QTEST_MAIN(PortTroublesTest)
#include "tst_port_troubles.moc"
