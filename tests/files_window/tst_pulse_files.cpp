// Save Pulse and Load Pulse in the pulse design window: the design to a pulse file and a pulse
// file into the design.
#include "dialog_answers.h"
#include "folder_files.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "ui/flash_lamp.h"
#include "ui/pulse_chart.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the file with the given bytes. QVERIFY and QCOMPARE only return from this helper, so
// a failed write does not stop the calling test; that test then fails on its own later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Swaps the pulse name by replacing the whole line "<from>.imp" between CRLFs. For example,
// renamed(kP2, "P2", "SAVED") turns "\r\nP2.imp\r\n" into "\r\nSAVED.imp\r\n". Text that only
// contains the name elsewhere is left as it is. The text is taken by value, so the caller's array
// keeps its bytes.
QByteArray renamed(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    return text.replace("\r\n" + from + ".imp\r\n", "\r\n" + to + ".imp\r\n");
}

// Finds an action by object name anywhere under the pulse design window. A missing name stops the
// run with qFatal instead of failing later on a null pointer.
QAction *action(const char *name)
{
    auto *found = Form_PulseDesign->findChild<QAction *>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no action %s", name);
    return found;
}

// What the design shows.
struct Design
{
    QString duration;
    QString maxLevel;
    int kind = 0;
    QColor lamp;
    // The points of the series the chart shows, or empty when no series is shown.
    std::vector<ChartPoint> bars;
    // The pulse list's current text, which tells which listed pulse is chosen.
    QString chosen;

    // Takes every shown value at once, so a test can take one snapshot before an action and
    // compare it with one taken after.
    static Design now()
    {
        return Design {PulseControl<QLineEdit>("Edit_ImpulseDuration")->text(),
                       PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(),
                       Form_PulseDesign->draft().kind(),
                       PulseControl<FlashLamp>("uELED_FlashColor")->color(),
                       ShownSeries() ? ShownSeries()->points() : std::vector<ChartPoint>(),
                       PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText()};
    }
    // Compares every field. Tests use it inside QVERIFY, so a failure reports only that the
    // snapshots differ, not which field.
    bool operator==(const Design &other) const
    {
        return duration == other.duration && maxLevel == other.maxLevel && kind == other.kind
            && lamp == other.lamp && bars == other.bars && chosen == other.chosen;
    }
};

// Kept as bytes so the save test can compare the written file against it after renaming.
const QByteArray kP2 = PulseText("P2", 200, 100, 50, kSinus, 40);

// The pulse window shown, against a device that listed SEQ1 and the pulses P1 and P2; P2, the
// second, is chosen.
struct ListedRun
{
    // The device connects and lists its texts first. takeWritten then drains what that sent, so a
    // test's later takeWritten sees only what its own action wrote.
    ListedRun()
    {
        Form_PulseDesign->show();
        run.connectDevice();
        run.list({EventText("P1"), PulseText("P1"), kP2});
        run.takeWritten();
    }
    LuxoraRun run;
    // A fresh folder for each test, removed with the object, so files never carry over between
    // tests.
    QTemporaryDir folder;
};

} // namespace

// Drives Save Pulse and Load Pulse through the window, with file dialogs and message boxes
// answered by fixtures set up before each action.
class PulseFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void contextMenuAndShortcutsReachTheFiles();
    void saveWritesTheDesignUnderTheFilesName_data();
    void saveWritesTheDesignUnderTheFilesName();
    void saveRefusesAFileNameThatCannotNameAPulse();
    void saveOntoAFullDiskIsToldAndLeavesTheFileAsItWas();
    void saveRefusesAPulseThatLoadWouldRefuse();
    void loadShowsTheFileInTheDesignAndSendsNothing();
    void cancelledDialogsChangeNothing();
    void badFileIsToldAndChangesNothing_data();
    void badFileIsToldAndChangesNothing();
};

void PulseFilesTest::initTestCase()
{
    // Fixes the default locale so locale-formatted text matches the fixed expected strings on any
    // machine.
    QLocale::setDefault(QLocale::c());
}

void PulseFilesTest::contextMenuAndShortcutsReachTheFiles()
{
    ListedRun listed;
    // The menu is listed by action object name, with "-" for each separator. Save and load sit
    // between the preview and the curve and chart files.
    QCOMPARE(
        ContextMenuOffers(PulseControl<QGroupBox>("GroupBox_PulseDefinition")),
        (QStringList {"Action_Undo", "Action_Redo", "-", "Action_DuplicatePulse", "Action_Preview",
                      "-", "Action_SavePulse", "Action_LoadPulse", "Action_ExportCurveCsv",
                      "Action_ExportChartImage", "Action_ImportCurveCsv", "-",
                      "Action_BackUpDevice", "Action_RestoreDevice"}));
    // Standard key sequences, so the shortcuts follow the platform's own Save and Open bindings.
    QCOMPARE(action("Action_SavePulse")->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(action("Action_LoadPulse")->shortcut(), QKeySequence(QKeySequence::Open));
}

void PulseFilesTest::saveWritesTheDesignUnderTheFilesName_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name");
    // byShortcut picks Ctrl+S or the action, file is the name answered to the dialog, and name is
    // the pulse name expected inside the written file.
    QTest::newRow("Ctrl+S") << true << QStringLiteral("SAVED.imp") << QByteArray("SAVED");
    // The file is written at "A.B" as given, without an added suffix, and the whole name "A.B"
    // becomes the pulse name rather than being cut at the dot.
    QTest::newRow("the menu's action, a dotted name without the suffix")
        << false << QStringLiteral("A.B") << QByteArray("A.B");
}

void PulseFilesTest::saveWritesTheDesignUnderTheFilesName()
{
    QFETCH(bool, byShortcut);
    QFETCH(QString, file);
    QFETCH(QByteArray, name);
    ListedRun listed;
    const QString path = listed.folder.filePath(file);
    FileDialogAnswers answers({path});
    if (byShortcut) {
        // The key click only reaches the shortcut in an active window, so the test waits for
        // activation first.
        Form_PulseDesign->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form_PulseDesign));
        QTest::keyClick(Form_PulseDesign, Qt::Key_S, Qt::ControlModifier);
    } else {
        action("Action_SavePulse")->trigger();
    }
    // Exactly one file dialog was asked. The fields below check how it was set up.
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].caption, QStringLiteral("Save Pulse"));
    QCOMPARE(answers.asked[0].accept, QFileDialog::AcceptSave);
    QCOMPARE(answers.asked[0].suffix, QStringLiteral("imp"));
    // The chosen pulse's name is proposed.
    QCOMPARE(QFileInfo(answers.asked[0].proposed).fileName(), QStringLiteral("P2.imp"));
    // The chosen pulse as the device holds it, under the file's name.
    QCOMPARE(fileContents(path), renamed(kP2, "P2", name));
    // Saving touches only the file: nothing is written to the device and nothing is reported.
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    QVERIFY(listed.run.reports.isEmpty());
}

void PulseFilesTest::saveRefusesAFileNameThatCannotNameAPulse()
{
    ListedRun listed;
    // '%' cannot stand in a pulse name, so the name "50%" is refused.
    const QString path = listed.folder.filePath(QStringLiteral("50%.imp"));
    Told told;
    FileDialogAnswers answers({path});
    // The refusal comes in a modal message box; this closes it and keeps its text in told.
    AnswerNextModal(CloseMessage(&told));
    action("Action_SavePulse")->trigger();
    QVERIFY2(told.text.startsWith(path) && told.text.contains(u"cannot hold \"%\"")
                 && told.text.contains(u"Nothing was saved"),
             qPrintable(told.text));
    // The refusal comes before any file is made.
    QVERIFY(!QFile::exists(path));
}

void PulseFilesTest::saveOntoAFullDiskIsToldAndLeavesTheFileAsItWas()
{
    ListedRun listed;
    const QString path = listed.folder.filePath(QStringLiteral("P2.imp"));
    // A file with other bytes already exists, so the test can show that a failed save keeps the
    // old contents.
    writeFile(path, "saved before");
    Told told;
    FileDialogAnswers answers({path});
    AnswerNextModal(CloseMessage(&told));
    {
        // The size limit lasts only for this block, so the save runs under a 256 byte cap and the
        // later checks do not. The expected "File too large" shows the pulse text does not fit
        // under it.
        const FileSizeLimit disk(256);
        action("Action_SavePulse")->trigger();
    }
    QVERIFY2(told.text.startsWith(path + QStringLiteral(": cannot be written: File too large"))
                 && told.text.contains(u"Nothing was saved"),
             qPrintable(told.text));
    // The folder holds only the earlier file with its old bytes, so the failed save leaves no
    // partial or extra file.
    QCOMPARE(FilesUnder(listed.folder.path()),
             (QMap<QString, QByteArray> {{"P2.imp", "saved before"}}));
}

void PulseFilesTest::saveRefusesAPulseThatLoadWouldRefuse()
{
    ListedRun listed;
    // A duration of 0 is outside the 1 to 200 ms a load accepts, so the save refuses the design
    // instead of writing a file load would reject.
    PulseControl<QLineEdit>("Edit_ImpulseDuration")->setText(QStringLiteral("0"));
    const QString path = listed.folder.filePath(QStringLiteral("P2.imp"));
    Told told;
    FileDialogAnswers answers({path});
    AnswerNextModal(CloseMessage(&told));
    action("Action_SavePulse")->trigger();
    QVERIFY2(told.text.startsWith(path
                                  + QStringLiteral(": the pulse cannot be saved as it stands: "
                                                   "A pulse lasts 1 to 200 ms"))
                 && told.text.contains(u"Nothing was saved"),
             qPrintable(told.text));
    QVERIFY(!QFile::exists(path));
}

void PulseFilesTest::loadShowsTheFileInTheDesignAndSendsNothing()
{
    ListedRun listed;
    // The three numbers 0, 64 and 255 are the colour, as the lamp check below confirms; 60 is the
    // duration, shown in the duration field.
    const QByteArray loaded = PulseText("FILED", 0, 64, 255, kTriangle, 60);
    const QString path = listed.folder.filePath(QStringLiteral("filed.imp"));
    writeFile(path, loaded);
    // Three of the store's received lines, taken before loading so the test can show the store is
    // left as it was.
    const QList<QByteArray> storeBefore = {listed.run.store().ReceivedLines()[1],
                                           listed.run.store().ReceivedLines()[2],
                                           listed.run.store().ReceivedLines()[3]};

    FileDialogAnswers answers({path});
    Form_PulseDesign->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form_PulseDesign));
    QTest::keyClick(Form_PulseDesign, Qt::Key_O, Qt::ControlModifier);

    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].caption, QStringLiteral("Load Pulse"));
    QCOMPARE(answers.asked[0].mode, QFileDialog::ExistingFile);
    const Design design = Design::now();
    QCOMPARE(design.duration, QStringLiteral("60"));
    // The max level label shows the luminance of the file's colour, computed with the same helper
    // the test uses.
    QCOMPARE(design.maxLevel, QString::number(Luminance(0, 64, 255)));
    QCOMPARE(design.kind, kTriangle);
    // One bar a sample, drawn from the file's samples.
    QCOMPARE(int(design.bars.size()), 60);
    QCOMPARE(design.lamp, QColor(0, 64, 255));
    // The list's choice, the store and the device are left alone.
    QCOMPARE(design.chosen, QStringLiteral("P2"));
    QCOMPARE((QList<QByteArray> {listed.run.store().ReceivedLines()[1],
                                 listed.run.store().ReceivedLines()[2],
                                 listed.run.store().ReceivedLines()[3]}),
             storeBefore);
    QCOMPARE(listed.run.takeWritten(), QByteArray());

    // Update then sends the loaded pulse under the chosen pulse's name.
    QTest::mouseClick(PulseControl<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    // Only sending writes to the device. The text, framed by "$" and "%", is the loaded pulse
    // renamed from FILED to P2, the name of the chosen pulse.
    QCOMPARE(listed.run.takeWritten(), "$" + renamed(loaded, "FILED", "P2") + "%");
}

void PulseFilesTest::cancelledDialogsChangeNothing()
{
    ListedRun listed;
    const Design before = Design::now();
    // A fixture with no answers, so every dialog asked is cancelled.
    FileDialogAnswers none;
    action("Action_LoadPulse")->trigger();
    action("Action_SavePulse")->trigger();
    // Both dialogs were shown, so it is the cancel that leaves the design, the folder and the
    // device unchanged.
    QCOMPARE(none.asked.size(), 2);
    QVERIFY(Design::now() == before);
    QCOMPARE(QDir(listed.folder.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

void PulseFilesTest::badFileIsToldAndChangesNothing_data()
{
    // Each row changes one part of this valid pulse text and expects the part of the message that
    // names the problem.
    const QByteArray good = PulseText("GOOD");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    // Raising the duration line from 3 to 201 goes past the 200 ms limit.
    QTest::newRow("201 ms") << QByteArray(good).replace("<duration>\r\n3\r\n",
                                                        "<duration>\r\n201\r\n")
                            << QStringLiteral("201 ms");
    // Dropping the last sample line leaves 2 sample lines, reported at the line of the closing
    // tag.
    QTest::newRow("a sample line missing")
        << QByteArray(good).replace("255;128;000\r\n</wave>", "</wave>")
        << QStringLiteral("line 15: \"</wave>\" after 2 sample lines");
    // A pulse name with a folder separator is refused.
    QTest::newRow("a name with a folder")
        << renamed(good, "GOOD", "../GOOD") << QStringLiteral("cannot hold \"/\"");
    // An event text where a pulse text is expected fails on its first line.
    QTest::newRow("an event") << EventText("GOOD")
                              << QStringLiteral("line 1: \"<impulse>\" is expected");
    // The same gate as restore and luxora-cli upload.
    QTest::newRow("a byte order mark")
        << "\xEF\xBB\xBF" + good << QStringLiteral("line 1: begins with a UTF-8 byte order mark");
    // Replacing the type word "square" gives a word the reader does not know.
    QTest::newRow("an unknown type word") << QByteArray(good).replace("square", "zigzag")
                                          << QStringLiteral("line 10: the type word \"zigzag\"");
}

void PulseFilesTest::badFileIsToldAndChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    ListedRun listed;
    const QString path = listed.folder.filePath(QStringLiteral("bad.imp"));
    writeFile(path, text);
    // Snapshot taken after the bad file is written but before loading, so only the load itself is
    // judged.
    const Design before = Design::now();

    Told told;
    FileDialogAnswers answers({path});
    AnswerNextModal(CloseMessage(&told));
    action("Action_LoadPulse")->trigger();
    // A bad file is reported with a warning icon, and the message starts with the file's path.
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY2(told.text.startsWith(path + QStringLiteral(": ")) && told.text.contains(problem),
             qPrintable(told.text));
    // The design is unchanged and nothing is sent to the device.
    QVERIFY(Design::now() == before);
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

QTEST_MAIN(PulseFilesTest)
#include "tst_pulse_files.moc"
