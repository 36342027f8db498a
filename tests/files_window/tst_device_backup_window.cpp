// Back Up Device and Restore Device from the windows, and the traffic log's failure told once.
#include "app/main_window.h"
#include "core/files/device_backup.h"
#include "dialog_answers.h"
#include "folder_files.h"
#include "link/traffic/traffic_log.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Finds the window's action by its object name. A missing action ends the test run through qFatal
// instead of crashing on a null pointer later.
QAction *action(const char *name)
{
    auto *found = Form_Base->findChild<QAction *>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no action %s", name);
    return found;
}

// Null when no restore progress dialog exists; tests use that to tell that the restore has ended.
QProgressDialog *progress()
{
    return Form_Base->findChild<QProgressDialog *>(QStringLiteral("RestoreProgress"));
}

// One event and two pulses, so a backup of this listing reports "2 pulses and 1 sequence".
const QList<QByteArray> kListed {EventText("P1"), PulseText("P1"),
                                 PulseText("P2", 0, 0, 255, kSinus, 200)};

// The program against a device that listed kListed.
struct ListedRun
{
    // Whatever connecting and listing wrote is taken away, so later checks see only bytes written
    // by the action under test.
    explicit ListedRun(const QList<QByteArray> &texts = kListed)
    {
        run.connectDevice();
        run.list(texts);
        run.takeWritten();
    }
    // The next bytes written, once written.
    QByteArray nextWrite()
    {
        const QString port = run.backend->openPort();
        if (!QTest::qWaitFor([&] { return !run.backend->written(port).isEmpty(); }))
            return {};
        return run.takeWritten();
    }
    LuxoraRun run;
    QTemporaryDir folder;
};

// Counts the message boxes that open, closing each.
class MessageBoxCounter : public QObject
{
public:
    // The filter is on the whole application, so boxes opened from anywhere are counted until the
    // counter is destroyed.
    MessageBoxCounter() { qApp->installEventFilter(this); }
    ~MessageBoxCounter() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    // On a message box's Show event, its text is recorded and accept is queued with a zero timer,
    // so the box closes after it has fully opened. Returning false lets every event carry on as
    // usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            texts << box->text();
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
};

} // namespace

class DeviceBackupWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theConnectionBandOffersBackupAndRestore();
    void backupSavesEveryListedText();
    void backupTakesANewFolderTypedInItsDialog();
    void backupKeepsEveryTextOfASharedName();
    void backupOfACutListingWarnsOfWhatWasNotSaved();
    void restoreUploadsOneAtATimeAndTheListsFollow();
    void restoreNamesWhatTheDeviceDoesNotHold();
    void restoreIntoAnEmptyDeviceLoadsWhatItHolds();
    void cancelStopsOnceTheUploadUnderWayIsAnswered();
    void deviceLostMidwayStopsTheRestoreNamingTheFile();
    void badFolderIsRefusedBeforeAnythingIsSent();
    void noRestoreWhileAnUploadWaitsForItsAnswer();
    void unwritableTrafficLogIsToldOnce();
};

// Standard path test mode keeps the program's settings and folders away from the user's real
// locations.
void DeviceBackupWindowTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QStandardPaths::setTestModeEnabled(true);
}

void DeviceBackupWindowTest::theConnectionBandOffersBackupAndRestore()
{
    ListedRun listed;
    Form_Base->show();
    // Right-clicking the USB connection band must offer exactly these two actions, in this order.
    QCOMPARE(ContextMenuOffers(Form_Base->Label_ConnexionUSB),
             (QStringList {"Action_BackUpDevice", "Action_RestoreDevice"}));
}

void DeviceBackupWindowTest::backupSavesEveryListedText()
{
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(folder));
    Told told;
    FileDialogAnswers answers({folder});
    AnswerNextModal(CloseMessage(&told));
    action("Action_BackUpDevice")->trigger();
    // Backup asks once, for a folder, and never for a single file.
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].mode, QFileDialog::Directory);
    // The event is saved at the top as event.eve, and each pulse is saved under impuls/ with its
    // name and ".imp".
    QCOMPARE(FilesUnder(folder),
             (QMap<QString, QByteArray> {{"event.eve", kListed[0]},
                                         {"impuls/P1.imp", kListed[1]},
                                         {"impuls/P2.imp", kListed[2]}}));
    QCOMPARE(told.icon, QMessageBox::Information);
    QVERIFY2(told.text.contains(u"2 pulses and 1 sequence"), qPrintable(told.text));
    // A backup writes nothing to the device; it saves the texts the program already holds from the
    // listing.
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

void DeviceBackupWindowTest::backupTakesANewFolderTypedInItsDialog()
{
    // The folder dialog itself, as a person uses it: the name of a folder not made yet typed.
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("night 1"));
    QString dialogTitle;
    Told told;
    AnswerModals({[&](QWidget *modal) {
                      auto *dialog = qobject_cast<QFileDialog *>(modal);
                      QVERIFY2(dialog != nullptr, "the folder dialog should open");
                      dialogTitle = dialog->windowTitle();
                      // The dialog is pointed at the temporary folder, a folder name that does not
                      // exist yet is typed, and the button with the accept role is clicked.
                      dialog->setDirectory(listed.folder.path());
                      dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                          ->setText(QStringLiteral("night 1"));
                      auto *buttons =
                          dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                      for (QAbstractButton *button : buttons->buttons()) {
                          if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                              button->click();
                      }
                  },
                  CloseMessage(&told)});
    action("Action_BackUpDevice")->trigger();
    QVERIFY2(dialogTitle.contains(u"new or empty folder"), qPrintable(dialogTitle));
    QCOMPARE(told.icon, QMessageBox::Information);
    // The message names the folder in the platform's own separators.
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(folder)), qPrintable(told.text));
    QCOMPARE(FilesUnder(folder),
             (QMap<QString, QByteArray> {{"event.eve", kListed[0]},
                                         {"impuls/P1.imp", kListed[1]},
                                         {"impuls/P2.imp", kListed[2]}}));
}

void DeviceBackupWindowTest::backupKeepsEveryTextOfASharedName()
{
    // Two files of the device hold pulses named P1.
    const QByteArray first = PulseText("P1", 255, 0, 0);
    const QByteArray second = PulseText("P1", 0, 255, 0);
    // P1 is used twice and "P1 (2)" is already taken, so the second P1 is saved under the next
    // free number.
    ListedRun listed({EventText("P1"), first, second, PulseText("P1 (2)")});
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    Told told;
    FileDialogAnswers answers({folder});
    AnswerNextModal(CloseMessage(&told));
    action("Action_BackUpDevice")->trigger();
    QCOMPARE(FilesUnder(folder),
             (QMap<QString, QByteArray> {{"event.eve", EventText("P1")},
                                         {"impuls/P1.imp", first},
                                         {"impuls/P1 (2).imp", PulseText("P1 (2)")},
                                         {"impuls/P1 (3).imp", second}}));
    // Kept as the device holds them, and told as a backup restore would refuse as it stands.
    QVERIFY2(told.text.contains(u"3 pulses and 1 sequence")
                 && told.text.contains(u"numbered file name: impuls/P1 (3).imp.")
                 && told.text.contains(u"Restore would refuse this backup as it stands")
                 && told.text.contains(
                     u"impuls/P1 (3).imp: holds the pulse \"P1\" as impuls/P1.imp does"),
             qPrintable(told.text));
    // Reading the backup back finds all four texts and exactly one problem, the second P1 file,
    // which matches what the message told.
    const BackupContents contents = ReadBackupContents(folder);
    QCOMPARE(contents.texts.size(), 4);
    QCOMPARE(contents.problems.size(), 1);
    QCOMPARE(contents.problems[0].path, QDir(folder).filePath("impuls/P1 (3).imp"));
}

void DeviceBackupWindowTest::backupOfACutListingWarnsOfWhatWasNotSaved()
{
    LuxoraRun run;
    run.connectDevice();
    QList<QByteArray> texts {EventText("P00")};
    // 22 pulses plus the event make 23 texts. The listing keeps 20, so a warning comes as the
    // listing ends.
    for (int i = 0; i < 22; ++i)
        texts << PulseText("P" + QByteArray::number(i).rightJustified(2, '0'));
    // The listing past 20 is told once, as it ends.
    Told dropped;
    AnswerNextModal(CloseMessage(&dropped));
    run.list(texts);
    QVERIFY(!dropped.text.isEmpty());
    run.takeWritten();
    QTemporaryDir folder;
    Told told;
    FileDialogAnswers answers({folder.path()});
    AnswerNextModal(CloseMessage(&told));
    action("Action_BackUpDevice")->trigger();
    QCOMPARE(told.icon, QMessageBox::Warning);
    // 19 pulses plus 1 sequence are the 20 texts kept, and 23 − 20 gives the 3 texts that were not
    // saved.
    QVERIFY2(told.text.contains(u"19 pulses and 1 sequence are saved")
                 && told.text.contains(u"listed 3 texts more"),
             qPrintable(told.text));
    QCOMPARE(FilesUnder(folder.path()).size(), 20);
}

void DeviceBackupWindowTest::restoreUploadsOneAtATimeAndTheListsFollow()
{
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    const QByteArray changed = PulseText("P2", 10, 20, 30, kRampUp, 100);
    const QByteArray added = PulseText("NEW", 1, 2, 3, kSquare, 7);
    const QByteArray event = EventText("NEW");
    // The backup changes P2, adds NEW, and holds an event, while P1 is in the device but not in
    // the folder.
    WriteFileBytes(PulseFilePath(folder, "P2"), changed);
    WriteFileBytes(PulseFilePath(folder, "NEW"), added);
    WriteFileBytes(EventFilePath(folder), event);

    FileDialogAnswers answers({folder});
    action("Action_RestoreDevice")->trigger();
    QVERIFY(progress() != nullptr && progress()->isVisible());
    // Application modality keeps the operator from acting on the windows while the restore runs.
    QCOMPARE(progress()->windowModality(), Qt::ApplicationModal);

    Told told;
    // The expected upload order is NEW, then P2, then the event last. Each text goes out framed by
    // "$" and "%".
    const QList<QByteArray> order {added, changed, event};
    for (int i = 0; i < order.size(); ++i) {
        QCOMPARE(listed.nextWrite(), "$" + order[i] + "%");
        QVERIFY2(progress()->labelText().contains(QStringLiteral("Uploading %1 of 3").arg(i + 1)),
                 qPrintable(progress()->labelText()));
        // What the device keeps and what it loses stays in sight.
        QVERIFY2(progress()->labelText().startsWith(
                     "The device holds 3 texts: this replaces the sequence SEQ1 and the pulse P2; "
                     "keeps the pulse P1; adds the pulse NEW.\n\n"),
                 qPrintable(progress()->labelText()));
        // Each answer is given before the next write is read, so the restore sends one text only
        // after the previous one is answered.
        listed.run.answerUpload();
    }
    // Then the device lists what it holds, and the lists follow.
    QCOMPARE(listed.nextWrite(), QByteArray("$D%"));
    QVERIFY2(progress()->labelText().startsWith(u"Listing the device again"),
             qPrintable(progress()->labelText()));
    AnswerNextMessage(&told);
    listed.run.list({event, kListed[1], changed, added});
    QTRY_COMPARE(told.text,
                 QStringLiteral("All 3 texts were uploaded, and the device holds each "
                                "as sent."));
    QCOMPARE(told.icon, QMessageBox::Information);
    QTRY_VERIFY(progress() == nullptr);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 3);
    QCOMPARE(Rows(listed.run.link().pulseNames()),
             (QStringList {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("NEW")}));
    QCOMPARE(listed.run.store().ReceivedLines()[1], event);
    QCOMPARE(listed.run.store().ReceivedLines()[3], changed);
    QCOMPARE(listed.run.store().ReceivedLines()[4], added);
}

void DeviceBackupWindowTest::restoreNamesWhatTheDeviceDoesNotHold()
{
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    const QByteArray kept = PulseText("A");
    const QByteArray lost = PulseText("B");
    WriteFileBytes(PulseFilePath(folder, "A"), kept);
    WriteFileBytes(PulseFilePath(folder, "B"), lost);
    FileDialogAnswers answers({folder});
    action("Action_RestoreDevice")->trigger();
    for (const QByteArray &text : {kept, lost}) {
        QCOMPARE(listed.nextWrite(), "$" + text + "%");
        listed.run.answerUpload();
    }
    // Both answered, yet the device lists A only.
    QCOMPARE(listed.nextWrite(), QByteArray("$D%"));
    Told told;
    AnswerNextMessage(&told);
    // The device's listing leaves out B even though its upload was answered, so the message names
    // B's file path as not held.
    listed.run.list(kListed + QList<QByteArray> {kept});
    QTRY_VERIFY(!told.text.isEmpty());
    QCOMPARE(told.icon, QMessageBox::Warning);
    QCOMPARE(told.text,
             QStringLiteral("2 of 2 texts uploaded. The device does not hold as sent: ")
                 + PulseFilePath(folder, "B") + u'.');
    QCOMPARE(Rows(listed.run.link().pulseNames()),
             (QStringList {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("A")}));
}

void DeviceBackupWindowTest::restoreIntoAnEmptyDeviceLoadsWhatItHolds()
{
    // The device lists nothing at first, so all the lists start empty.
    ListedRun listed(QList<QByteArray> {});
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    const QList<QByteArray> texts {PulseText("A", 255, 0, 0, kSquare, 4),
                                   PulseText("B", 0, 0, 255, kRampUp, 9)};
    WriteFileBytes(PulseFilePath(folder, "A"), texts[0]);
    WriteFileBytes(PulseFilePath(folder, "B"), texts[1]);
    FileDialogAnswers answers({folder});
    action("Action_RestoreDevice")->trigger();
    for (const QByteArray &text : texts) {
        QCOMPARE(listed.nextWrite(), "$" + text + "%");
        listed.run.answerUpload();
    }
    QCOMPARE(listed.nextWrite(), QByteArray("$D%"));
    Told told;
    AnswerNextMessage(&told);
    listed.run.list(texts);
    QTRY_COMPARE(told.icon, QMessageBox::Information);
    // The list shows the device's pulses and the one chosen is loaded: Update sends it as held.
    QComboBox *const pulses = PulseControl<QComboBox>("ComboBox_FichiersImp");
    QCOMPARE(Items(pulses), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    // After the restore listing, the chosen pulse is B, the second entry, and its duration 9 is
    // loaded into the field.
    QCOMPARE(pulses->currentIndex(), 1);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    QCOMPARE(PulseControl<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("9"));
    // With the listing in, the pulse window asks for GPS with "$G%".
    QCOMPARE(listed.nextWrite(), QByteArray("$G%"));
    PulseControl<QToolButton>("SpeedButton_Send")->click();
    // Send uploads B exactly as the device holds it, so nothing of the empty start was mixed into
    // it.
    QCOMPARE(listed.run.takeWritten(), "$" + texts[1] + "%");
}

void DeviceBackupWindowTest::cancelStopsOnceTheUploadUnderWayIsAnswered()
{
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    WriteFileBytes(PulseFilePath(folder, "A"), PulseText("A"));
    WriteFileBytes(PulseFilePath(folder, "B"), PulseText("B"));
    FileDialogAnswers answers({folder});
    action("Action_RestoreDevice")->trigger();
    QCOMPARE(listed.nextWrite(), "$" + PulseText("A") + "%");
    // The progress dialog's own push button is the cancel button.
    auto *cancel = progress()->findChild<QPushButton *>();
    QVERIFY(cancel != nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Up until the answer comes, saying so.
    QVERIFY(progress()->isVisible());
    QVERIFY2(progress()->labelText().startsWith(u"Stopping"), qPrintable(progress()->labelText()));

    listed.run.answerUpload();
    // After that answer, the program lists the device instead of sending B.
    QCOMPARE(listed.nextWrite(), QByteArray("$D%"));
    Told told;
    AnswerNextMessage(&told);
    listed.run.list(kListed + QList<QByteArray> {PulseText("A")});
    QTRY_COMPARE(told.text,
                 QStringLiteral("Cancelled: 1 of 2 texts uploaded. The device does not "
                                "hold as sent: ")
                     + PulseFilePath(folder, "B") + u'.');
    QVERIFY(progress() == nullptr || !progress()->isVisible());
    // Nothing of B: only the GPS request of the pulse window once the listing is in.
    QCOMPARE(listed.run.takeWritten(), QByteArray("$G%"));
    QVERIFY(Rows(listed.run.link().pulseNames()).contains(QStringLiteral("A")));
    QVERIFY(!Rows(listed.run.link().pulseNames()).contains(QStringLiteral("B")));
}

void DeviceBackupWindowTest::deviceLostMidwayStopsTheRestoreNamingTheFile()
{
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    WriteFileBytes(PulseFilePath(folder, "A"), PulseText("A"));
    WriteFileBytes(PulseFilePath(folder, "B"), PulseText("B"));
    FileDialogAnswers answers({folder});
    action("Action_RestoreDevice")->trigger();
    QCOMPARE(listed.nextWrite(), "$" + PulseText("A") + "%");
    listed.run.answerUpload();
    QCOMPARE(listed.nextWrite(), "$" + PulseText("B") + "%");

    Told told;
    AnswerNextMessage(&told);
    // Unplugging during B's upload ends the restore. The warning names B's path as the file the
    // restore stopped at.
    listed.run.backend->unplug();
    QTRY_VERIFY(!told.text.isEmpty());
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY2(
        told.text.startsWith(QStringLiteral("The restore stopped at ") + PulseFilePath(folder, "B"))
            && told.text.contains(u"went away"),
        qPrintable(told.text));
}

void DeviceBackupWindowTest::badFolderIsRefusedBeforeAnythingIsSent()
{
    ListedRun listed;
    const QString folder = listed.folder.filePath(QStringLiteral("backup"));
    WriteFileBytes(PulseFilePath(folder, "A"), PulseText("A"));
    const QString bad = PulseFilePath(folder, "B");
    // The replace changes the default duration line of PulseText from 3 to 201, which is outside 1
    // to 200 ms.
    WriteFileBytes(bad, QByteArray(PulseText("B")).replace("<duration>\r\n3", "<duration>\r\n201"));
    Told told;
    FileDialogAnswers answers({folder});
    AnswerNextModal(CloseMessage(&told));
    action("Action_RestoreDevice")->trigger();
    QCOMPARE(told.icon, QMessageBox::Warning);
    // The message starts with the bad file's path, gives its duration, and says nothing was sent.
    QVERIFY2(told.text.startsWith(bad + QStringLiteral(": ")) && told.text.contains(u"201 ms")
                 && told.text.contains(u"Nothing was sent."),
             qPrintable(told.text));
    // Because the folder is checked first, no progress dialog opens and no byte is written.
    QVERIFY(progress() == nullptr);
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

void DeviceBackupWindowTest::noRestoreWhileAnUploadWaitsForItsAnswer()
{
    ListedRun listed;
    // Send leaves the link in WaitingForUpload because no answer is given to the upload.
    QTest::mouseClick(PulseControl<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    QVERIFY(listed.run.takeWritten().startsWith("$<impulse>"));
    QCOMPARE(listed.run.link().state(), LinkState::WaitingForUpload);

    FileDialogAnswers answers;
    // Both actions are refused while that answer is outstanding, each with a message and before
    // any folder dialog opens.
    for (const char *name : {"Action_RestoreDevice", "Action_BackUpDevice"}) {
        Told told;
        // Refused before a folder is asked for.
        AnswerNextModal(CloseMessage(&told));
        action(name)->trigger();
        QVERIFY2(told.text.contains(u"has not answered the last upload yet"),
                 qPrintable(told.text));
    }
    QCOMPARE(answers.asked.size(), 0);
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

void DeviceBackupWindowTest::unwritableTrafficLogIsToldOnce()
{
    QTemporaryDir folder;
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    // A file sits where the log's folder should be, so the log cannot be written.
    WriteFileBytes(blocked, "a file where the log's folder should be");
    MessageBoxCounter boxes;
    LuxoraRun run;
    // Because of the counter created above, boxes opened while the run starts and connects are
    // also recorded and closed.
    TrafficLog log(blocked, QString());
    run.windows->attachTrafficLog(&log);

    run.connectDevice();
    log.flush();
    // The first failed flush is told in exactly one box.
    QTRY_COMPARE(boxes.texts.size(), 1);
    run.list(kListed);
    log.flush();
    // The wait gives a second box time to show, if one were queued, before the count is checked.
    QTest::qWait(50);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.constFirst().startsWith(QStringLiteral("The traffic log cannot be "
                                                                "written: ")
                                                 + blocked),
             qPrintable(boxes.texts.constFirst()));
    // The program goes on: the listing was taken.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 2);
}

QTEST_MAIN(DeviceBackupWindowTest)
#include "tst_device_backup_window.moc"
