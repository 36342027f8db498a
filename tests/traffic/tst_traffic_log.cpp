/*
 * Tests the traffic log: how one record becomes a text line, how records are split into one file
 * per UTC day plus an optional named file, how a device link's traffic in both directions is
 * recorded, how old day files are pruned, and how a log that cannot be written reports it. Each
 * test gives the log a FixedClock, whose lambda returns whatever time the test last set, so
 * timestamps and day changes are under the test's control. Files are read back only after the log
 * is flushed or destroyed. initTestCase turns on QStandardPaths test mode before any test runs.
 */
#include "link/device_link.h"
#include "link/traffic/traffic_line.h"
#include "link/traffic/traffic_log.h"
#include "link/traffic/traffic_log_files.h"
#include "memory_serial_backend.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Seven milliseconds into a day's final second, in UTC, so a step of just over one second crosses
// midnight and every line written at this instant ends in ".007Z".
const QDateTime kLastOfMarch(QDate(2024, 3, 31), QTime(23, 59, 59, 7), Qt::UTC);

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // An unreadable or absent file reads as a marker text, so a comparison fails and shows that
    // text instead of passing against an expected empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void touch(const QString &path)
{
    QFile file(path);
    // Creates or truncates an empty file; a failing QVERIFY here returns only from this helper,
    // though the failure is still recorded against the test.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A clock that tells the time a test sets.
struct FixedClock
{
    QDateTime now = kLastOfMarch;
    TrafficLog::Clock clock()
    {
        // The lambda captures this rather than a copy of now, so times the test sets later reach a
        // log that already holds the clock; the FixedClock must therefore outlive that log, as it
        // does in each test by being declared first.
        return [this] { return now; };
    }
};

} // namespace

class TrafficLogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lineShowsTheTimeTheDirectionAndEveryByte_data();
    void lineShowsTheTimeTheDirectionAndEveryByte();
    void recordsGoToTheDaysFileAndTheNamedFile();
    void linkTrafficIsRecordedBothWays();
    void logsOlderThanThirtyDaysAreRemoved();
    void unwritableLogIsToldOnceAndTheRestGoesOn();
};

void TrafficLogTest::initTestCase()
{
    // Nothing of these tests may reach the user's own data folder.
    QStandardPaths::setTestModeEnabled(true);
}

// Each row gives a direction, the payload bytes and the exact line expected, stamp and trailing
// newline included; the direction travels as an int and is cast back to TrafficDirection in the
// test.
void TrafficLogTest::lineShowsTheTimeTheDirectionAndEveryByte_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("line");
    const QByteArray time = "2024-03-31T23:59:59.007Z";
    QTest::newRow("probe") << int(TrafficDirection::Sent) << QByteArray("$#%")
                           << time + " sent $#%\n";
    QTest::newRow("answer") << int(TrafficDirection::Received) << QByteArray("##%")
                            << time + " received ##%\n";
    // CR, LF and the backslash itself are written as two-character escapes, so a record always
    // stays on one line and a literal backslash cannot be read as the start of an escape.
    QTest::newRow("line ends and a backslash")
        << int(TrafficDirection::Received) << QByteArray("#<type>\r\n\\</type>%")
        << time + " received #<type>\\r\\n\\\\</type>%\n";
    // NUL, DEL and bytes above 127 become \x with two uppercase hex digits; the explicit length of
    // 4 keeps the leading NUL from ending the literal.
    QTest::newRow("other bytes") << int(TrafficDirection::Sent) << QByteArray("\0\x7F\xC3\xA9", 4)
                                 << time + " sent \\x00\\x7F\\xC3\\xA9\n";
    // An empty payload still gives a full line, with a space after the direction and nothing after
    // it.
    QTest::newRow("nothing") << int(TrafficDirection::Received) << QByteArray()
                             << time + " received \n";
}

void TrafficLogTest::lineShowsTheTimeTheDirectionAndEveryByte()
{
    QFETCH(int, direction);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, line);
    QCOMPARE(TrafficLine(kLastOfMarch, TrafficDirection(direction), bytes), line);
    // The same instant in another time zone is written in UTC.
    QCOMPARE(TrafficLine(kLastOfMarch.toOffsetFromUtc(3600), TrafficDirection(direction), bytes),
             line);
}

void TrafficLogTest::recordsGoToTheDaysFileAndTheNamedFile()
{
    QTemporaryDir folder;
    const QString daily = folder.filePath(QStringLiteral("daily"));
    const QString named = folder.filePath(QStringLiteral("session.log"));
    FixedClock time;
    {
        // The daily folder does not exist yet, so the log has to create it before it can write the
        // first day file.
        TrafficLog log(daily, named, time.clock());
        log.record(TrafficDirection::Sent, "$D%");
        log.record(TrafficDirection::Received, "#END%");
        // Flushed before the clock moves, so the first two records are written under the first
        // day's stamp.
        log.flush();
        // Past midnight, UTC: the next day's file.
        time.now = kLastOfMarch.addMSecs(1002);
        // Never flushed explicitly: the log's destruction at the end of this block has to write it
        // out.
        log.record(TrafficDirection::Sent, "$G%");
    }
    const QByteArray first = "2024-03-31T23:59:59.007Z sent $D%\n"
                             "2024-03-31T23:59:59.007Z received #END%\n";
    // 23:59:59.007 plus 1002 ms is 00:00:00.009 on the following day, so this record lands in the
    // second day file.
    const QByteArray second = "2024-04-01T00:00:00.009Z sent $G%\n";
    // Day files are named traffic- followed by the UTC date in ISO form and .log; exactly two
    // exist, one for each day recorded.
    QCOMPARE(QDir(daily).entryList(QDir::Files),
             (QStringList {QStringLiteral("traffic-2024-03-31.log"),
                           QStringLiteral("traffic-2024-04-01.log")}));
    QCOMPARE(fileContents(daily + QStringLiteral("/traffic-2024-03-31.log")), first);
    QCOMPARE(fileContents(daily + QStringLiteral("/traffic-2024-04-01.log")), second);
    // The named file takes every record, in order, across the change of day.
    QCOMPARE(fileContents(named), first + second);

    // A later run appends.
    {
        TrafficLog log(daily, named, time.clock());
        log.record(TrafficDirection::Received, "#+%");
    }
    // The clock still holds the later time set above, so the appended line carries that stamp.
    QCOMPARE(fileContents(named), first + second + "2024-04-01T00:00:00.009Z received #+%\n");
}

void TrafficLogTest::linkTrafficIsRecordedBothWays()
{
    QTemporaryDir folder;
    auto *backend = new MemorySerialBackend;
    backend->setPorts({QStringLiteral("COM1")});
    DeviceLink link(backend);
    FixedClock time;
    // An empty named path gives only the daily files.
    TrafficLog log(folder.path(), QString(), time.clock());
    log.attach(&link);

    link.start();
    // The start and one timer tick make the link open the first port and send its first frame,
    // which the expected lines show as the opened and sent entries.
    link.Timer_ConnexionTimer();
    // The expected received entry is ##% alone: bytes that come before a frame are not recorded.
    backend->inject("junk##%");
    backend->inject("#END%");
    link.requestGpsStatus();
    backend->inject("#-%");
    log.flush();

    QList<QByteArray> expected;
    for (const char *entry : {" opened COM1", " sent $#%", " received ##%", " sent $D%",
                              " received #END%", " sent $G%", " received #-%"})
        expected << "2024-03-31T23:59:59.007Z" + QByteArray(entry);
    QList<QByteArray> lines =
        fileContents(folder.filePath(QStringLiteral("traffic-2024-03-31.log"))).split('\n');
    // Every line ends in a newline, so splitting leaves one empty element last, which must be the
    // only one.
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines, expected);
}

void TrafficLogTest::logsOlderThanThirtyDaysAreRemoved()
{
    QTemporaryDir folder;
    // Kept: a day file thirty days older than the clock's day, one a day older, and two names that
    // do not hold a date at all.
    const QStringList kept {QStringLiteral("traffic-2024-03-01.log"),
                            QStringLiteral("traffic-2024-03-30.log"),
                            QStringLiteral("traffic-notes.log"), QStringLiteral("other.txt")};
    // Removed: day files thirty-one days or more older than the clock's day.
    for (const QString &name : kept
             + QStringList {QStringLiteral("traffic-2024-02-29.log"),
                            QStringLiteral("traffic-2023-12-31.log")})
        touch(folder.filePath(name));
    FixedClock time;
    {
        TrafficLog log(folder.path(), QString(), time.clock());
        log.record(TrafficDirection::Sent, "$#%");
    }
    // The record made above adds the current day's file to those that survive.
    QStringList expected = kept + QStringList {QStringLiteral("traffic-2024-03-31.log")};
    expected.sort();
    // entryList sorted by name, to compare with the sorted expected list.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
}

void TrafficLogTest::unwritableLogIsToldOnceAndTheRestGoesOn()
{
    QTemporaryDir folder;
    // A file where the log's folder should be: neither the folder nor a file in it can be made.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    touch(blocked);
    const QString named = folder.filePath(QStringLiteral("session.log"));
    FixedClock time;
    TrafficLog log(blocked, named, time.clock());
    QSignalSpy failed(&log, &TrafficLog::failed);
    for (int i = 0; i < 5; ++i) {
        log.record(TrafficDirection::Sent, "$G%");
        log.flush();
    }
    // QTRY_COMPARE keeps processing events until the count is 1 or it times out, so a notice
    // delivered through the event loop after flush still counts; it also fails if more than one
    // arrives before the check.
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.constFirst().constFirst().toString(),
             blocked + QStringLiteral(": cannot be made: it is a file, not a folder"));
    // The named file is in a folder that exists, so all five records reach it even though every
    // day file failed.
    QCOMPARE(fileContents(named).count('\n'), 5);

    // Both files blocked: still told once.
    TrafficLog nowhere(blocked, blocked + QStringLiteral("/session.log"), time.clock());
    QSignalSpy nowhereFailed(&nowhere, &TrafficLog::failed);
    nowhere.record(TrafficDirection::Sent, "$G%");
    nowhere.flush();
    // Told by the time flush returns, as a short run ends right after it.
    QCOMPARE(nowhereFailed.size(), 1);
    nowhere.record(TrafficDirection::Sent, "$G%");
    nowhere.flush();
    // Gives a late second notice time to arrive, so the count of one below is not only the state
    // right after flush.
    QTest::qWait(50);
    QCOMPARE(nowhereFailed.size(), 1);
}

// A QCoreApplication main: no GUI is needed to write files.
QTEST_GUILESS_MAIN(TrafficLogTest)
#include "tst_traffic_log.moc"
