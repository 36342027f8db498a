// Back Up Device and Restore Device through the windows, against the simulated device: its
// store saved byte for byte, and put back into an empty device.
#include "app/main_window.h"
#include "core/protocol/device_layout.h"
#include "device_run.h"
#include "dialog_answers.h"
#include "e2e_expectations.h"
#include "folder_files.h"
#include "listing_texts.h"
#include "pulse_window_controls.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// No GPS report comes between an upload and its answer.
const QStringList kQuietReceiver {QStringLiteral("--gps-interval"), QStringLiteral("600000")};

// The device's store as the run sees it, by path there.
QMap<QString, QByteArray> stored(const DeviceRun &run)
{
    QMap<QString, QByteArray> found;
    const QString event = QString::fromLatin1(kEventFile);
    if (run.isStored(event))
        found.insert(event, run.storedEvent());
    for (const QString &name : run.storedPulseNames())
        found.insert(QString::fromUtf8(PulseDevicePath(name.toUtf8())), run.storedPulse(name));
    return found;
}

void trigger(const char *action)
{
    auto *found = Form_Base->findChild<QAction *>(QString::fromLatin1(action));
    QVERIFY(found != nullptr);
    found->trigger();
}

} // namespace

class FilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void backupAndRestoreThroughTheWindows();
    void fullDiskAndUnreadableFolderLoseNothing();
    void restoreWhoseCheckStallsSaysTheListingWasCut();
};

void FilesTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void FilesTest::backupAndRestoreThroughTheWindows()
{
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup"));
    QMap<QString, QByteArray> seeded;
    {
        DeviceRun run;
        QVERIFY(run.start(kQuietReceiver));
        QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps,
                                  kLinkTimeoutMs);
        seeded = stored(run);
        QVERIFY(seeded.size() >= 6);
        FileDialogAnswers answers({backup});
        Told told;
        AnswerNextMessage(&told);
        trigger("Action_BackUpDevice");
        QCOMPARE(told.icon, QMessageBox::Information);
        QCOMPARE(FilesUnder(backup), seeded);
    }

    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver + QStringList {QStringLiteral("--no-seed")}));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 0);
    FileDialogAnswers answers({backup});
    Told told;
    AnswerNextMessage(&told);
    trigger("Action_RestoreDevice");
    QTRY_COMPARE_WITH_TIMEOUT(told.text,
                              QStringLiteral("All %1 texts were uploaded, and the device holds "
                                             "each as sent.")
                                  .arg(seeded.size()),
                              kLinkTimeoutMs);
    QCOMPARE(stored(run), seeded);
    // The restored pulses are in both lists, as the device now lists them.
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), run.storedPulseNames());
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             run.storedPulseNames());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void FilesTest::fullDiskAndUnreadableFolderLoseNothing()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const QMap<QString, QByteArray> seeded = stored(run);
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup"));
    {
        // Room for the sequence and a short pulse, not for the device's longer pulses.
        const FileSizeLimit disk(1024);
        FileDialogAnswers answers({backup});
        Told told;
        AnswerNextMessage(&told);
        trigger("Action_BackUpDevice");
        QCOMPARE(told.icon, QMessageBox::Warning);
        QVERIFY2(told.text.contains(u"cannot be written: File too large")
                     && told.text.endsWith(u"Nothing was saved."),
                 qPrintable(told.text));
    }
    QVERIFY(!QFileInfo::exists(backup));

    // A folder whose pulses cannot be read sends nothing, not the sequence alone.
    WriteFileBytes(folder.filePath(QStringLiteral("broken/event.eve")), EventText("FLASH"));
    const QString pulses = folder.filePath(QStringLiteral("broken/impuls"));
    QVERIFY(QFile::link(pulses, pulses));
    FileDialogAnswers answers({folder.filePath(QStringLiteral("broken"))});
    Told told;
    AnswerNextMessage(&told);
    trigger("Action_RestoreDevice");
    QVERIFY2(told.text.startsWith(pulses + QStringLiteral(": cannot be read"))
                 && told.text.endsWith(u"Nothing was sent."),
             qPrintable(told.text));
    QCOMPARE(stored(run), seeded);
}

// The device takes the uploads, then its listing stops after one text while its GPS statuses go
// on: the restore ends by the listing's deadline, the lists keep the listing before it, and the
// band and the message say so.
void FilesTest::restoreWhoseCheckStallsSaysTheListingWasCut()
{
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup"));
    WriteFileBytes(backup + QStringLiteral("/impuls/NEW.imp"), PulseText("NEW", 10, 20, 30));
    WriteFileBytes(backup + QStringLiteral("/event.eve"), EventText("NEW"));
    DeviceRun run;
    QVERIFY(run.start(
        {"--stall-listing-after", "1", "--stall-from-listing", "2", "--gps-interval", "100"}));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const QStringList listed = run.storedPulseNames();
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), listed);
    QVERIFY(Form_Base->Label_ListingNotice->isHidden());

    FileDialogAnswers answers({backup});
    Told told;
    AnswerNextMessage(&told);
    trigger("Action_RestoreDevice");
    QTRY_VERIFY_WITH_TIMEOUT(!told.text.isEmpty(), kLinkTimeoutMs);
    const QString cut = QStringLiteral("the device sent no line of its listing for 5 s");
    QCOMPARE(told.icon, QMessageBox::Warning);
    QCOMPARE(told.text,
             QStringLiteral("2 of 2 texts uploaded. What the device holds is not "
                            "checked: ")
                 + cut);
    QVERIFY(!Form_Base->Label_ListingNotice->isHidden());
    QCOMPARE(Form_Base->Label_ListingNotice->text(),
             QStringLiteral("The listing did not end (%1): the lists show the listing before it.")
                 .arg(cut));
    // The device holds the uploads; the pulse lists show what it listed before them, and the
    // copy's sequence is the one it answered.
    QVERIFY(run.isPulseStored(QStringLiteral("NEW")));
    QCOMPARE(run.storedEvent(), EventText("NEW"));
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), listed);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")), listed);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[1], EventText("NEW"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

QTEST_MAIN(FilesTest)
#include "tst_e2e_files.moc"
