// Planning for a camera in the read-out: firings within a moment kept dark, and the pulse
// advised for an exposure.
#include "core/sequence/sequence_planning.h"
#include "core/sequence/sequence_readout.h"

#include <QTest>

namespace {
// The start of every schedule here; firings fall at 0 s, 10 s, 20 s and so on after it.
const QDateTime kStart(QDate(2026, 3, 20), QTime(21, 0, 0), Qt::UTC);
// An hour before kStart, so in the read-out test no firing is over yet.
const QDateTime kNow(QDate(2026, 3, 20), QTime(20, 0, 0), Qt::UTC);
} // namespace

class SequencePlanningTest : public QObject
{
    Q_OBJECT
private slots:
    void firingsWithinTheDarkMoment_data();
    void firingsWithinTheDarkMoment();
    void adviceFollowsTheNearestTabledExposure_data();
    void adviceFollowsTheNearestTabledExposure();
    void readoutWarnsAndAdvises();
};

void SequencePlanningTest::firingsWithinTheDarkMoment_data()
{
    // Offset of the moment from kStart in ms; it may be negative, as in the row before the start.
    QTest::addColumn<int>("afterStartMs"); // the moment
    // Seconds on each side of the moment: at 25000 with 3, the window kept dark runs from 22 s to
    // 28 s after the start.
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("repeat"); // 0: endless
    // How many firings have light that meets the window.
    QTest::addColumn<qint64>("count");
    // The 0-based index of the earliest such firing, the firing at the start being 0, or -1 when
    // none meets it.
    QTest::addColumn<qint64>("first");
    // Firings every 10 s from the start, each lighting 200 ms.
    QTest::newRow("between two firings") << 25000 << 3 << 12 << qint64(0) << qint64(-1);
    // Window 20 s to 30 s: the firings at both ends count, and the first is index 2, the firing at
    // 20 s.
    QTest::newRow("from a firing to a firing") << 25000 << 5 << 12 << qint64(2) << qint64(2);
    // A zero margin makes the window one instant; 10.1 s lies in the 200 ms light of the firing at
    // 10 s.
    QTest::newRow("within a pulse's light") << 10100 << 0 << 12 << qint64(1) << qint64(1);
    // The light of the firing at 10 s ends at 10.2 s without including it.
    QTest::newRow("just after a pulse") << 10200 << 0 << 12 << qint64(0) << qint64(-1);
    QTest::newRow("before the start") << -1000 << 0 << 12 << qint64(0) << qint64(-1);
    // Window 10 s to 30 s meets the firings at 10, 20 and 30 s, so the first is index 1.
    QTest::newRow("over three firings") << 20000 << 10 << 12 << qint64(3) << qint64(1);
    // Twelve firings end at 110 s, so a window from 122 s to 128 s meets none.
    QTest::newRow("after the last firing") << 125000 << 3 << 12 << qint64(0) << qint64(-1);
    // Window 970 s to 1030 s meets the firings from 970 s to 1030 s, indices 97 to 103: seven of
    // them.
    QTest::newRow("endless") << 1000000 << 30 << 0 << qint64(7) << qint64(97);
}

void SequencePlanningTest::firingsWithinTheDarkMoment()
{
    QFETCH(int, afterStartMs);
    QFETCH(int, margin);
    QFETCH(int, repeat);
    QFETCH(qint64, count);
    QFETCH(qint64, first);
    // Period 10 s; a repeat of 0 becomes no count, which the schedule takes as endless.
    const FiringSchedule schedule(kStart.toSecsSinceEpoch(), 10,
                                  repeat ? std::optional<qint64>(repeat) : std::nullopt);
    const FiringsInDark found =
        FiringsWithin(schedule, DarkMoment {kStart.addMSecs(afterStartMs), margin}, 200);
    QCOMPARE(found.count, count);
    QCOMPARE(found.first.value_or(-1), first);
}

void SequencePlanningTest::adviceFollowsTheNearestTabledExposure_data()
{
    QTest::addColumn<double>("exposure");
    QTest::addColumn<QString>("advice");
    QTest::newRow("5 ms") << 5.0 << "Pulse for a 5 ms exposure: sinus 100 ms";
    QTest::newRow("33 ms") << 33.0 << "Pulse for a 33 ms exposure: rampup 100 ms";
    QTest::newRow("500 ms") << 500.0 << "Pulse for a 500 ms exposure: square 20 ms";
}

void SequencePlanningTest::adviceFollowsTheNearestTabledExposure()
{
    QFETCH(double, exposure);
    QFETCH(QString, advice);
    // Only the start of the advice is compared; on failure the message shows the whole text.
    QVERIFY2(PulseAdvice(exposure).startsWith(advice), qPrintable(PulseAdvice(exposure)));
}

void SequencePlanningTest::readoutWarnsAndAdvises()
{
    SequenceDraft settings;
    settings.startDate = kStart.date();
    settings.startTime = kStart.time();
    settings.pulseName = QStringLiteral("RAMP");
    settings.period = QStringLiteral("10");
    settings.repeat = QStringLiteral("12");
    settings.repeatChoice = RepeatChoice::Count;
    settings.exposureMs = 40;
    // Window 19 s to 23 s meets the firing at 20 s, the third from the start: the read-out numbers
    // firings from 1, where FiringsWithin's index counts from 0.
    settings.keepDark = DarkMoment {kStart.addSecs(21), 2};
    DeviceHolding device;
    device.pulseLengthMs = 200;
    SequenceReadout readout = ReadOutSequence(settings, device, kNow, QTimeZone(0));
    QVERIFY2(readout.warnings.filter(QStringLiteral("falls within the moment kept dark")).size()
                 == 1,
             qPrintable(readout.warnings.join(u'\n')));
    QVERIFY(readout.warnings.filter(QStringLiteral("Firing #3 at ")).size() == 1);
    // The planning lines open with the moment kept dark and end with the advice for the exposure
    // set.
    QVERIFY(readout.planning.first().startsWith(QStringLiteral("Keep dark: ")));
    QVERIFY(readout.planning.last().startsWith(QStringLiteral("Pulse for a 40 ms exposure")));

    // Window 23 s to 27 s falls between the firings at 20 s and 30 s.
    settings.keepDark = DarkMoment {kStart.addSecs(25), 2};
    readout = ReadOutSequence(settings, device, kNow, QTimeZone(0));
    QVERIFY(readout.warnings.filter(QStringLiteral("kept dark")).isEmpty());
    QVERIFY(readout.planning.contains(QStringLiteral("No firing falls within it.")));

    settings.keepDark.reset();
    settings.exposureMs.reset();
    // With neither a moment kept dark nor an exposure, no planning line is written.
    QVERIFY(ReadOutSequence(settings, device, kNow, QTimeZone(0)).planning.isEmpty());
}

QTEST_GUILESS_MAIN(SequencePlanningTest)
#include "tst_sequence_planning.moc"
