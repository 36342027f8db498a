#include "link/device_link.h"
#include "link/packet_port.h"
#include "link/text_uploader.h"
#include "listing_texts.h"
#include "memory_serial_backend.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPort = QStringLiteral("COM1");

// A device link over the in-memory port, connected and listed; its clock stands still until
// moved.
struct ListedLink
{
    explicit ListedLink(const QList<QByteArray> &texts)
        : backend(new MemorySerialBackend)
        , link(backend)
    {
        link.setClock([this] { return now; });
        backend->setPorts({kPort});
        link.start();
        link.Timer_ConnexionTimer();
        backend->inject("##%");
        list(texts);
        backend->takeWritten(kPort);
    }

    void list(const QList<QByteArray> &texts)
    {
        for (const QByteArray &text : texts)
            backend->inject("#" + text + "%");
        backend->inject("#END%");
    }
    // The next bytes written, once written.
    QByteArray nextWrite()
    {
        if (!QTest::qWaitFor([this] { return !backend->written(kPort).isEmpty(); }))
            return {};
        return backend->takeWritten(kPort);
    }
    void passTime(LinkTime time)
    {
        now += time;
        link.checkAnswerDeadline();
        link.checkListingDeadline();
    }
    // The device answers the upload waiting once it can have received it.
    void answer(const QByteArray &body = "OK")
    {
        if (const std::optional<PendingUpload> &pending = link.pendingUpload())
            now = std::max(now, pending->reachesDevice);
        backend->inject("#" + body + "%");
    }
    QStringList names() const { return Rows(link.pulseNames()); }
    QList<QByteArray> lines() const
    {
        QList<QByteArray> inUse;
        for (int line = 1; line <= link.store().LineCount(); ++line)
            inUse << link.store().ReceivedLines()[line];
        return inUse;
    }

    MemorySerialBackend *backend; // owned by the link's serial component
    DeviceLink link;
    LinkTime now {};
};

DeviceText pulseFile(const QByteArray &name, int red = 255)
{
    return DeviceText {QStringLiteral("/backup/impuls/%1.imp").arg(QLatin1String(name)),
                       TextKind::Pulse, PulseText(name, red), name};
}

DeviceText eventFile(const QByteArray &pulse)
{
    return DeviceText {QStringLiteral("/backup/event.eve"), TextKind::Event, EventText(pulse),
                       "SEQ1"};
}

QByteArray frame(const DeviceText &text)
{
    return "$" + text.text + "%";
}

UploadResult resultOf(const QSignalSpy &finished)
{
    return finished.constLast().constFirst().value<UploadResult>();
}

} // namespace

class TextUploaderTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachUploadWaitsForTheAnswerToTheOneBefore();
    void aStatusWhileTheUploadIsOnTheLineIsNoAnswer();
    void theDeviceIsListedAgainAndEveryTextCompared_data();
    void theDeviceIsListedAgainAndEveryTextCompared();
    void everyPacketIsAnnouncedBeforeItIsHandled();
    void stopsAtTheFirstFailureNamingTheFile_data();
    void stopsAtTheFirstFailureNamingTheFile();
    void cancelStopsBetweenUploads();
    void aFinalListingThatStallsUnderStatusesEndsUnchecked();
};

void TextUploaderTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    qRegisterMetaType<UploadResult>();
}

void TextUploaderTest::eachUploadWaitsForTheAnswerToTheOneBefore()
{
    ListedLink device({PulseText("OLD")});
    TextUploader uploader(&device.link);
    QSignalSpy uploading(&uploader, &TextUploader::uploading);
    QSignalSpy finished(&uploader, &TextUploader::finished);
    const QList<DeviceText> texts {pulseFile("A"), pulseFile("B"), eventFile("A")};
    uploader.start(texts);

    for (int i = 0; i < texts.size(); ++i) {
        // Written alone: nothing more until the device answers.
        QCOMPARE(device.nextWrite(), frame(texts[i]));
        QCOMPARE(uploading.size(), i + 1);
        QCOMPARE(uploading.constLast(), (QVariantList {i + 1, int(texts.size()), texts[i].path}));
        QTest::qWait(20);
        QCOMPARE(device.backend->takeWritten(kPort), QByteArray());
        device.answer();
    }
    // Then the device lists what it holds.
    QCOMPARE(device.nextWrite(), QByteArray("$D%"));
    QVERIFY(finished.isEmpty());
    device.list({texts[2].text, PulseText("OLD"), texts[0].text, texts[1].text});
    QCOMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QCOMPARE(result.outcome, UploadResult::Outcome::Done);
    QCOMPARE(result.uploaded, 3);
    QVERIFY(result.succeeded());
    QCOMPARE(result.summary(),
             QStringLiteral("3 of 3 texts uploaded. The device holds every text as sent."));
    QVERIFY(!uploader.isRunning());
    QCOMPARE(device.link.state(), LinkState::ShowingGps);
}

void TextUploaderTest::aStatusWhileTheUploadIsOnTheLineIsNoAnswer()
{
    ListedLink device({});
    TextUploader uploader(&device.link);
    const QList<DeviceText> texts {pulseFile("A"), pulseFile("B")};
    uploader.start(texts);
    QCOMPARE(device.nextWrite(), frame(texts[0]));
    device.backend->inject("#+%#-%#@%#*%");
    QTest::qWait(20);
    QCOMPARE(device.backend->takeWritten(kPort), QByteArray());
    QCOMPARE(device.link.state(), LinkState::WaitingForUpload);
    device.answer();
    QCOMPARE(device.nextWrite(), frame(texts[1]));
}

void TextUploaderTest::theDeviceIsListedAgainAndEveryTextCompared_data()
{
    QTest::addColumn<QList<QByteArray>>("holds");
    QTest::addColumn<QStringList>("notHeld");
    const DeviceText a = pulseFile("A");
    const DeviceText b = pulseFile("B");
    const DeviceText event = eventFile("A");
    QTest::newRow("all, in another order")
        << QList<QByteArray> {event.text, b.text, a.text} << QStringList();
    QTest::newRow("one missing") << QList<QByteArray> {event.text, a.text} << QStringList {b.path};
    QTest::newRow("one changed") << QList<QByteArray> {event.text, a.text, PulseText("B", 1)}
                                 << QStringList {b.path};
    QTest::newRow("none") << QList<QByteArray>() << QStringList {a.path, b.path, event.path};
}

void TextUploaderTest::theDeviceIsListedAgainAndEveryTextCompared()
{
    QFETCH(QList<QByteArray>, holds);
    QFETCH(QStringList, notHeld);
    ListedLink device({PulseText("KEEP")});
    TextUploader uploader(&device.link);
    QSignalSpy finished(&uploader, &TextUploader::finished);
    const QList<DeviceText> texts {pulseFile("A"), pulseFile("B"), eventFile("A")};
    uploader.start(texts);
    for (const DeviceText &text : texts) {
        QCOMPARE(device.nextWrite(), frame(text));
        device.answer();
    }
    QCOMPARE(device.nextWrite(), QByteArray("$D%"));
    device.list(holds);
    QCOMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QVERIFY(result.checked);
    QCOMPARE(result.notHeld, notHeld);
    QCOMPARE(result.succeeded(), notHeld.isEmpty());
    if (!notHeld.isEmpty()) {
        QVERIFY2(result.summary().endsWith(QStringLiteral("The device does not hold as sent: ")
                                           + notHeld.join(QStringLiteral(", ")) + u'.'),
                 qPrintable(result.summary()));
    }
    // The windows' copy is what the device listed.
    QCOMPARE(device.lines().size(), holds.size());
    for (const QByteArray &text : holds)
        QVERIFY(device.lines().contains(text));
}

void TextUploaderTest::everyPacketIsAnnouncedBeforeItIsHandled()
{
    ListedLink device({});
    QSignalSpy packets(&device.link, &DeviceLink::packetReceived);
    device.backend->inject("#+%#%xx#" + PulseText("P") + "%");
    QCOMPARE(packets.size(), 3);
    QCOMPARE(packets[0].constFirst().toByteArray(), QByteArray("+"));
    QCOMPARE(packets[1].constFirst().toByteArray(), QByteArray());
    QCOMPARE(packets[2].constFirst().toByteArray(), PulseText("P"));
}

void TextUploaderTest::stopsAtTheFirstFailureNamingTheFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("checked");
    QTest::newRow("no answer") << QStringLiteral("silent")
                               << QStringLiteral("did not answer the upload within 5 s") << true;
    QTest::newRow("device lost") << QStringLiteral("unplug")
                                 << QStringLiteral("went away before it answered") << false;
    QTest::newRow("another upload waits")
        << QStringLiteral("busy")
        << QStringLiteral("not sent: The device has not answered the last upload yet.") << false;
}

void TextUploaderTest::stopsAtTheFirstFailureNamingTheFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, problem);
    QFETCH(bool, checked);
    ListedLink device({PulseText("P")});
    TextUploader uploader(&device.link);
    QSignalSpy finished(&uploader, &TextUploader::finished);
    const QList<DeviceText> texts {pulseFile("A"), pulseFile("B"), pulseFile("C")};
    uploader.start(texts);
    QCOMPARE(device.backend->takeWritten(kPort), frame(texts[0]));
    device.answer();
    QCOMPARE(device.nextWrite(), frame(texts[1]));

    if (fault == QLatin1String("unplug")) {
        device.backend->unplug();
    } else if (fault == QLatin1String("busy")) {
        // The answer to B comes, then someone else's upload is written before C.
        device.answer();
        QVERIFY(device.link.uploadEvent(EventText("P")));
    } else {
        // A moment before the deadline the upload still waits.
        const LinkTime deadline = device.link.pendingUpload()->deadline;
        device.passTime(deadline - device.now - LinkTime(1));
        QVERIFY(finished.isEmpty());
        device.passTime(LinkTime(1));
        // Not confirmed, the device is listed again: it holds A, not B.
        QCOMPARE(device.nextWrite(), QByteArray("$D%"));
        device.list({PulseText("P"), texts[0].text});
    }
    QTRY_COMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QCOMPARE(result.outcome, UploadResult::Outcome::Failed);
    const DeviceText &failed = fault == QLatin1String("busy") ? texts[2] : texts[1];
    QCOMPARE(result.failedPath, failed.path);
    QVERIFY2(result.problem.contains(problem), qPrintable(result.problem));
    QVERIFY(result.summary().startsWith(failed.path + QStringLiteral(": ")));
    QCOMPARE(result.checked, checked);
    if (checked)
        QCOMPARE(result.notHeld, (QStringList {texts[1].path, texts[2].path}));
    else
        QVERIFY(result.summary().contains(u"What the device holds is not checked: "));
    QVERIFY(!result.succeeded());
    // Nothing more is written for the texts after it.
    QTest::qWait(100);
    const QByteArray after = device.backend->takeWritten(kPort);
    QVERIFY2(!after.contains(texts[2].text), after.constData());
    QVERIFY(!device.names().contains(QStringLiteral("C")));
}

void TextUploaderTest::cancelStopsBetweenUploads()
{
    ListedLink device({});
    TextUploader uploader(&device.link);
    QSignalSpy finished(&uploader, &TextUploader::finished);
    uploader.start({pulseFile("A"), pulseFile("B")});
    QCOMPARE(device.backend->takeWritten(kPort), frame(pulseFile("A")));
    uploader.cancel();
    // The upload under way is still answered, and the device listed again.
    QVERIFY(finished.isEmpty());
    device.answer();
    QCOMPARE(device.nextWrite(), QByteArray("$D%"));
    device.list({pulseFile("A").text});
    QCOMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QCOMPARE(result.outcome, UploadResult::Outcome::Cancelled);
    QCOMPARE(result.uploaded, 1);
    QCOMPARE(result.notHeld, QStringList {pulseFile("B").path});
    QCOMPARE(device.backend->takeWritten(kPort), QByteArray());
    QCOMPARE(device.names(), QStringList {QStringLiteral("A")});
}

void TextUploaderTest::aFinalListingThatStallsUnderStatusesEndsUnchecked()
{
    ListedLink device({});
    TextUploader uploader(&device.link);
    QSignalSpy finished(&uploader, &TextUploader::finished);
    uploader.start({pulseFile("A")});
    QCOMPARE(device.nextWrite(), frame(pulseFile("A")));
    device.answer();
    QCOMPARE(device.nextWrite(), QByteArray("$D%"));
    // One text, then statuses only: they do not hold the listing open.
    device.backend->inject("#" + pulseFile("A").text + "%");
    for (int second = 1; second <= 6 && finished.isEmpty(); ++second) {
        device.backend->inject("#+%");
        device.passTime(std::chrono::seconds(1));
    }
    QCOMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QVERIFY(!result.checked);
    QVERIFY2(result.summary().contains(u"sent no line of its listing for 5 s"),
             qPrintable(result.summary()));
    QVERIFY(!uploader.isRunning());
    QCOMPARE(device.link.state(), LinkState::ShowingGps);
}

QTEST_GUILESS_MAIN(TextUploaderTest)
#include "tst_text_uploader.moc"
