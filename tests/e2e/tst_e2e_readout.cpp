// The sequence window's read-out against the simulated device, on the computer's own clock:
// after the listing it shows the device's sequence and its next firings, the clock turns, and
// a period typed changes the firings at once.
#include "app/main_window.h"
#include "core/sequence/event_text.h"
#include "device_run.h"
#include "e2e_expectations.h"
#include "user_actions.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

namespace {

QStringList readout()
{
    return Form_BuildSequence->findChild<QTextEdit *>(QStringLiteral("RichMemo_Events"))
        ->toPlainText()
        .split(QLatin1Char('\n'));
}

QString clockLine()
{
    const QStringList lines = readout().filter(QStringLiteral("Computer clock: "));
    return lines.isEmpty() ? QString() : lines.first();
}

// Firings 1 to 5 of a sequence that starts later than now, in UTC; the local time follows.
QStringList firstFirings(const QDateTime &start, int period)
{
    QStringList lines;
    for (int firing = 0; firing < 5; ++firing)
        lines << QStringLiteral("#%1 %2 UTC")
                     .arg(firing + 1)
                     .arg(start.addSecs(qint64(firing) * period)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return lines;
}

bool showsAll(const QStringList &lines)
{
    const QStringList shown = readout();
    return std::all_of(lines.begin(), lines.end(), [&shown](const QString &line) {
        return std::any_of(shown.begin(), shown.end(),
                           [&line](const QString &one) { return one.startsWith(line); });
    });
}

} // namespace

class ReadoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readoutShowsTheDevicesNextFiringsAndFollowsThePeriod();
};

void ReadoutTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void ReadoutTest::readoutShowsTheDevicesNextFiringsAndFollowsThePeriod()
{
    DeviceRun run;
    QVERIFY(run.start());
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    QTest::mouseClick(Form_Base->TabControl, Qt::LeftButton, {},
                      Form_Base->TabControl->tabRect(1).center());
    QTRY_VERIFY(Form_BuildSequence->isVisible());

    // The simulator holds a sequence that starts tomorrow evening, every 10 s, endless.
    EventReading held;
    ParseEventText(run.storedEvent(), held);
    QCOMPARE(*held.period, QByteArray("10"));
    QCOMPARE(*held.repeat, QByteArray("0"));
    const QDateTime start(*held.date, *held.time, Qt::UTC);
    QVERIFY(start > QDateTime::currentDateTimeUtc());
    QVERIFY2(showsAll(firstFirings(start, 10)), qPrintable(readout().join(QLatin1Char('\n'))));
    QVERIFY(readout().contains(QStringLiteral("Device: holds this sequence")));

    const QString clock = clockLine();
    QVERIFY2(clock.endsWith(QStringLiteral(" UTC")), qPrintable(clock));
    QTRY_VERIFY_WITH_TIMEOUT(clockLine() != clock, 5000);

    const qsizetype writes = run.written.size();
    Form_BuildSequence->findChild<QLineEdit *>(QStringLiteral("Edit_Period"))->selectAll();
    QTest::keyClicks(Form_BuildSequence->findChild<QLineEdit *>(QStringLiteral("Edit_Period")),
                     QStringLiteral("25"));
    QVERIFY2(showsAll(firstFirings(start, 25)), qPrintable(readout().join(QLatin1Char('\n'))));
    QVERIFY(!readout().contains(firstFirings(start, 10).at(1)));
    QVERIFY(readout().contains(
        QStringLiteral("Not sent yet: the device's sequence differs in the period.")));
    // The read-out never writes to the device.
    QCOMPARE(run.written.size(), writes);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

QTEST_MAIN(ReadoutTest)
#include "tst_e2e_readout.moc"
