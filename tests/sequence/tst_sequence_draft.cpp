// The sequence draft without a window: the text Send uploads, why Send refuses, and the fields
// that differ from the device's sequence.
#include "core/sequence/event_text.h"
#include "core/sequence/sequence_draft.h"
#include "worked_examples.h"

#include <QTest>

namespace {

// The worked example's sequence, as the window holds it after loading it.
SequenceDraft seq1()
{
    // Every field matches the worked example, so eventText() gives its exact bytes.
    SequenceDraft draft;
    draft.eventName = QStringLiteral("SEQ1");
    draft.startDate = QDate(2013, 2, 18);
    draft.startTime = QTime(16, 38, 42);
    draft.pulseName = QStringLiteral("FLASH");
    draft.period = QStringLiteral("10");
    draft.repeat = QStringLiteral("0");
    // Endless goes with a typed repeat of "0", so this draft raises no conflict.
    draft.repeatChoice = RepeatChoice::Endless;
    return draft;
}

} // namespace

// Lets the enums be used as test data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(RepeatChoice)
Q_DECLARE_METATYPE(SequenceField)

class SequenceDraftTest : public QObject
{
    Q_OBJECT
private slots:
    void eventTextIsTheWorkedExample();
    void sendRefusesWhatTheDeviceWouldMisread_data();
    void sendRefusesWhatTheDeviceWouldMisread();
    void unsentFieldsCompareWithTheDevicesText_data();
    void unsentFieldsCompareWithTheDevicesText();
};

void SequenceDraftTest::eventTextIsTheWorkedExample()
{
    QCOMPARE(seq1().eventText(), kWorkedEventText);
    // Planning is never sent.
    SequenceDraft planned = seq1();
    // Even with a dark moment and an exposure set, the text is unchanged.
    planned.keepDark = DarkMoment {QDateTime(QDate(2013, 2, 18), QTime(16, 40), Qt::UTC), 30};
    planned.exposureMs = 40;
    QCOMPARE(planned.eventText(), kWorkedEventText);
}

void SequenceDraftTest::sendRefusesWhatTheDeviceWouldMisread_data()
{
    QTest::addColumn<QString>("pulse");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<RepeatChoice>("choice");
    // The beginnings of the sentences, in order: Send's refusals and the buttons' contradiction
    // it asks about; none when Send uploads without a word.
    QTest::addColumn<QStringList>("reasons");

    // The reason strings are beginnings that must appear inside Send's message, not whole
    // messages.
    const auto endless = RepeatChoice::Endless;
    const auto count = RepeatChoice::Count;
    const QString noPulse = QStringLiteral("No pulse is chosen");
    const QString noPeriod = QStringLiteral("The period is empty");
    const QString zeroCount = QStringLiteral("Repeat is chosen with 0 typed");
    const QString endlessCount = QStringLiteral("Endless cycle is chosen");
    QTest::newRow("endless") << "FLASH"
                             << "10"
                             << "0" << endless << QStringList();
    QTest::newRow("count") << "FLASH"
                           << "10"
                           << "12" << count << QStringList();
    // A count of "00" is a count like any other and is accepted with Count.
    QTest::newRow("count of 00: a count") << "FLASH"
                                          << "10"
                                          << "00" << count << QStringList();
    // An empty repeat with Count gives no refusal and no conflict.
    QTest::newRow("empty count") << "FLASH"
                                 << "10"
                                 << "" << count << QStringList();
    QTest::newRow("no pulse") << ""
                              << "10"
                              << "0" << endless << QStringList {noPulse};
    QTest::newRow("no period") << "FLASH"
                               << ""
                               << "0" << endless << QStringList {noPeriod};
    // Count chosen while the text is "0": a conflict to ask about, not a refusal.
    QTest::newRow("Repeat with 0") << "FLASH"
                                   << "10"
                                   << "0" << count << QStringList {zeroCount};
    QTest::newRow("Endless with 5") << "FLASH"
                                    << "10"
                                    << "5" << endless << QStringList {endlessCount};
    // With Endless chosen, anything but "0" conflicts, including an empty repeat.
    QTest::newRow("Endless with nothing") << "FLASH"
                                          << "10"
                                          << "" << endless << QStringList {endlessCount};
    // All three reasons must appear, in this order.
    QTest::newRow("all three") << ""
                               << ""
                               << "0" << count << QStringList {noPulse, noPeriod, zeroCount};
}

void SequenceDraftTest::sendRefusesWhatTheDeviceWouldMisread()
{
    QFETCH(QString, pulse);
    QFETCH(QString, period);
    QFETCH(QString, repeat);
    QFETCH(RepeatChoice, choice);
    QFETCH(QStringList, reasons);
    SequenceDraft draft = seq1();
    draft.pulseName = pulse;
    draft.period = period;
    draft.repeat = repeat;
    draft.repeatChoice = choice;
    // Buttons contradicting the text are asked about, not refused: the text is what is sent.
    const QStringList conflicts {QStringLiteral("Repeat is chosen with 0 typed"),
                                 QStringLiteral("Endless cycle is chosen")};
    // Conflict reasons are taken out here, leaving only the reasons sendRefusal() must give.
    QStringList refusals = reasons;
    const bool contradicts =
        refusals.removeIf([&](const QString &reason) { return conflicts.contains(reason); }) > 0;
    const QString refusal = draft.sendRefusal();
    QCOMPARE(refusal.isEmpty(), refusals.isEmpty());
    // Each reason must be found after the end of the one before it, which checks their order.
    qsizetype from = 0;
    for (const QString &reason : std::as_const(refusals)) {
        const qsizetype at = refusal.indexOf(reason, from);
        QVERIFY2(at >= from, qPrintable(refusal));
        from = at + reason.size();
    }
    QCOMPARE(!draft.repeatConflict().isEmpty(), contradicts);
    // endless() follows the typed repeat being exactly "0", not the chosen button: "Repeat with 0"
    // is endless and "Endless with 5" is not.
    QCOMPARE(draft.endless(), repeat == QStringLiteral("0"));
}

void SequenceDraftTest::unsentFieldsCompareWithTheDevicesText_data()
{
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<QList<SequenceField>>("unsent");

    // The list order is the order unsentFields() is expected to report.
    const QList<SequenceField> all {SequenceField::StartDate, SequenceField::StartTime,
                                    SequenceField::Pulse, SequenceField::Period,
                                    SequenceField::Repeat};
    QTest::newRow("the same") << kWorkedEventText << QList<SequenceField>();
    // With no device text held, every field counts as unsent.
    QTest::newRow("none held") << QByteArray() << all;
    // A held text without a start reports no fields at all.
    QTest::newRow("unreadable: the read-out tells")
        << QByteArray("<event>\r\nSEQ1.eve\r\n</event>") << QList<SequenceField>();
    // The event name is not compared as a field.
    QTest::newRow("another name only: not a field")
        << ComposeEventText("SEQ2", QDate(2013, 2, 18), QTime(16, 38, 42), "FLASH", "10", "0")
        << QList<SequenceField>();
    // Repeat is compared as text, so "00" differs from the draft's "0".
    QTest::newRow("date and repeat")
        << ComposeEventText("SEQ1", QDate(2013, 2, 19), QTime(16, 38, 42), "FLASH", "10", "00")
        << QList<SequenceField> {SequenceField::StartDate, SequenceField::Repeat};
    // "010" differs from "10" and "FLASH5" from "FLASH"; a one-second change in time is enough.
    QTest::newRow("time, pulse and period")
        << ComposeEventText("SEQ1", QDate(2013, 2, 18), QTime(16, 38, 43), "FLASH5", "010", "0")
        << QList<SequenceField> {SequenceField::StartTime, SequenceField::Pulse,
                                 SequenceField::Period};
}

void SequenceDraftTest::unsentFieldsCompareWithTheDevicesText()
{
    QFETCH(QByteArray, held);
    QFETCH(QList<SequenceField>, unsent);
    // The whole list is compared, so the fields' order must match too.
    QCOMPARE(seq1().unsentFields(held), unsent);
}

QTEST_GUILESS_MAIN(SequenceDraftTest)
#include "tst_sequence_draft.moc"
