#include "link/SdpoSerial.h"
#include "link/device_link.h"
#include "link/text_uploader.h"
#include "listing_texts.h"
#include "memory_serial_backend.h"

#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {

const QString kPort = QStringLiteral("COM1");

// A device link over the in-memory port, connected and listed.
struct ListedLink
{
    explicit ListedLink(const QList<QByteArray> &texts)
        : backend(new MemorySerialBackend)
        , link(backend)
    {
        backend->setPorts({kPort});
        link.start();
        link.Timer_ConnexionTimer();
        backend->inject("##%");
        for (const QByteArray &text : texts)
            backend->inject("#" + text + "%");
        backend->inject("#END%");
        backend->takeWritten(kPort);
    }

    // The next bytes written, once written.
    QByteArray nextWrite()
    {
        if (!QTest::qWaitFor([this] { return !backend->written(kPort).isEmpty(); }))
            return {};
        return backend->takeWritten(kPort);
    }
    QStringList names() const { return link.pulseNames()->stringList(); }
    QList<QByteArray> lines() const
    {
        QList<QByteArray> inUse;
        for (int line = 1; line <= link.store().LineCount(); ++line)
            inUse << link.store().ReceivedLines()[line];
        return inUse;
    }

    MemorySerialBackend *backend; // owned by the link's serial component
    DeviceLink link;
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
    void answeredTextsReachTheStoreAndTheNames();
    void everyPacketIsAnnouncedBeforeItIsHandled();
    void stopsAtTheFirstFailureNamingTheFile_data();
    void stopsAtTheFirstFailureNamingTheFile();
    void cancelStopsBetweenUploads();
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
        device.backend->inject("#OK%");
    }
    QTRY_COMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QCOMPARE(result.outcome, UploadResult::Outcome::Done);
    QCOMPARE(result.uploaded, 3);
    QCOMPARE(result.summary(), QStringLiteral("3 of 3 texts uploaded."));
    QVERIFY(!uploader.isRunning());
}

void TextUploaderTest::answeredTextsReachTheStoreAndTheNames()
{
    const QByteArray old = PulseText("OLD", 1);
    ListedLink device({old, PulseText("KEEP")});
    TextUploader uploader(&device.link);
    QSignalSpy finished(&uploader, &TextUploader::finished);
    const DeviceText replacement = pulseFile("OLD", 2);
    const DeviceText added = pulseFile("NEW");
    const DeviceText event = eventFile("NEW");
    uploader.start({replacement, added, event});
    for (const DeviceText &text : {replacement, added, event}) {
        QCOMPARE(device.nextWrite(), frame(text));
        device.backend->inject("#OK%");
    }
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(device.names(),
             (QStringList {QStringLiteral("OLD"), QStringLiteral("KEEP"), QStringLiteral("NEW")}));
    QCOMPARE(device.lines(),
             (QList<QByteArray> {event.text, replacement.text, PulseText("KEEP"), added.text}));
    QCOMPARE(device.link.state(), LinkState::ShowingGps);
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
    QTest::newRow("no answer") << QStringLiteral("silent")
                               << QStringLiteral("did not answer the upload within 0.05 s");
    QTest::newRow("device lost") << QStringLiteral("unplug")
                                 << QStringLiteral("went away before it answered");
    QTest::newRow("another upload waits")
        << QStringLiteral("busy") << QStringLiteral("not sent: the device has not answered");
}

void TextUploaderTest::stopsAtTheFirstFailureNamingTheFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, problem);
    ListedLink device({PulseText("P")});
    TextUploader uploader(&device.link);
    uploader.setAnswerTimeout(std::chrono::milliseconds(50));
    QSignalSpy finished(&uploader, &TextUploader::finished);
    const QList<DeviceText> texts {pulseFile("A"), pulseFile("B"), pulseFile("C")};
    uploader.start(texts);
    QCOMPARE(device.backend->takeWritten(kPort), frame(texts[0]));
    device.backend->inject("#OK%");
    QCOMPARE(device.nextWrite(), frame(texts[1]));

    if (fault == QLatin1String("unplug")) {
        device.backend->unplug();
    } else if (fault == QLatin1String("busy")) {
        // The answer to B comes, then someone else's upload is written before C.
        device.backend->inject("#OK%");
        QVERIFY(device.link.uploadEvent(EventText("P")));
    }
    QTRY_COMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QCOMPARE(result.outcome, UploadResult::Outcome::Failed);
    const DeviceText &failed = fault == QLatin1String("busy") ? texts[2] : texts[1];
    QCOMPARE(result.failedPath, failed.path);
    QVERIFY2(result.problem.contains(problem), qPrintable(result.problem));
    QVERIFY(result.summary().startsWith(failed.path + QStringLiteral(": ")));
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
    // The upload under way is still answered and kept.
    QVERIFY(finished.isEmpty());
    device.backend->inject("#OK%");
    QTRY_COMPARE(finished.size(), 1);
    const UploadResult result = resultOf(finished);
    QCOMPARE(result.outcome, UploadResult::Outcome::Cancelled);
    QCOMPARE(result.uploaded, 1);
    QCOMPARE(device.backend->takeWritten(kPort), QByteArray());
    QCOMPARE(device.names(), QStringList {QStringLiteral("A")});
}

QTEST_GUILESS_MAIN(TextUploaderTest)
#include "tst_text_uploader.moc"
