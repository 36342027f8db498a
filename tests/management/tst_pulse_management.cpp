#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "ui/pulse_chart.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

namespace {
ModalAnswer typeName(const QString &name)
{
    return [name](QWidget *dialog) {
        QCOMPARE(dialog, static_cast<QWidget *>(Form_NewPulse));
        auto *edit = Form_NewPulse->Edit_Name;
        // Inserted as a paste would be: a control character cannot be typed.
        edit->clear();
        edit->insert(name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

struct Box
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Records what the name dialog shows, shown again after a refusal, and closes it.
ModalAnswer closeNameDialog(QString *shown = nullptr, QString *selected = nullptr)
{
    return [shown, selected](QWidget *dialog) {
        QCOMPARE(dialog, static_cast<QWidget *>(Form_NewPulse));
        if (shown)
            *shown = Form_NewPulse->Edit_Name->text();
        if (selected)
            *selected = Form_NewPulse->Edit_Name->selectedText();
        QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Escape);
    };
}

// Records the message box and presses the given button.
ModalAnswer press(QMessageBox::StandardButton button, Box *seen = nullptr)
{
    return [button, seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box,
                 qPrintable(QStringLiteral("a message box was expected, not ")
                            + modal->metaObject()->className()));
        if (seen)
            *seen = {box->windowTitle(), box->text(), box->icon()};
        box->button(button)->click();
    };
}

// The upload frame of the pulse text now in the store line.
QByteArray uploadOf(int line)
{
    return "$" + Form_Base->link()->store().ReceivedLines()[line] + "%";
}
} // namespace

class PulseManagementTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newWithATakenNameIsRefusedAndSendsNothing();
    void aRefusedNameIsCorrectedInTheDialogShownAgain();
    void newComparesNamesCaseSensitively();
    void newStoresTheDesignInTheNextLineAndUploadsIt();
    void newWhenTheStoreIsFullIsRefused();
    void newWithoutListedPulsesMakesTheFirstPulseLine();
    void newThatUpdateRefusesLeavesNothingBehind();
    void newAndRenameRefuseNamesThatBreakCommands_data();
    void newAndRenameRefuseNamesThatBreakCommands();
    void renameErasesTheOldFileAndUploadsUnderTheNewName();
    void renameToItsOwnNameIsRefused();
    void renameOfTheSequencesPulseCanBeDeclined();
    void renameThatCannotBeUploadedWritesNothing_data();
    void renameThatCannotBeUploadedWritesNothing();
    void renameShowsALongDeviceNameWhole();
    void deleteChecksTheSequenceTheDeviceHolds();
    void deleteAsksAndCanBeDeclined();
    void deleteOfTheSequencesPulseAsksAgain_data();
    void deleteOfTheSequencesPulseAsksAgain();
    void deleteOfTheLastPulseLeavesAnEmptyDesign();
    void deleteAndTestWhoseWriteFailsSayWhyAndChangeNothing_data();
    void deleteAndTestWhoseWriteFailsSayWhyAndChangeNothing();
    void renameAndDeleteWithoutSelectionSayWhy();
    void fullRoundAgainstTheDevice();

private:
    // Connected and listed: SEQ1 firing TIP, then the pulses TOP, TIP, TAP.
    void listDevice(const QList<QByteArray> &texts);
    std::unique_ptr<LuxoraRun> m_run;
};

void PulseManagementTest::init()
{
    m_run = std::make_unique<LuxoraRun>();
    m_run->connectDevice();
}

void PulseManagementTest::cleanup()
{
    m_run.reset();
}

void PulseManagementTest::listDevice(const QList<QByteArray> &texts)
{
    m_run->list(texts);
    m_run->takeWritten();
}

void PulseManagementTest::newWithATakenNameIsRefusedAndSendsNothing()
{
    listDevice({EventText("TIP"), PulseText("TOP"), PulseText("TIP")});
    Box warning;
    QString shownAgain;
    QString selected;
    AnswerModals({typeName("TOP"), press(QMessageBox::Ok, &warning),
                  closeNameDialog(&shownAgain, &selected)});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    QCOMPARE(shownAgain, QStringLiteral("TOP"));
    QCOMPARE(selected, QStringLiteral("TOP"));
    QCOMPARE(warning.caption, QStringLiteral("New file"));
    QCOMPARE(warning.text, QStringLiteral("This file already exists"));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(m_run->takeWritten(), QByteArray());
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TIP"}));
}

void PulseManagementTest::aRefusedNameIsCorrectedInTheDialogShownAgain()
{
    listDevice({EventText("TIP"), PulseText("TOP"), PulseText("TIP")});
    AnswerModals({typeName("TOP"), press(QMessageBox::Ok), [](QWidget *dialog) {
                      QCOMPARE(dialog, static_cast<QWidget *>(Form_NewPulse));
                      // The name is selected: what is typed replaces it.
                      QTest::keyClicks(Form_NewPulse->Edit_Name, QStringLiteral("TUP"));
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
                  }});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    QVERIFY(m_run->takeWritten().contains("\r\nTUP.imp\r\n"));
    m_run->answerUpload();
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")),
             (QStringList {"TOP", "TIP", "TUP"}));
}

void PulseManagementTest::newComparesNamesCaseSensitively()
{
    listDevice({EventText("TIP"), PulseText("TOP"), PulseText("TIP")});
    AnswerModals({typeName("top")});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    m_run->answerUpload();
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TOP", "TIP", "top"}));
    QCOMPARE(Form_Base->link()->store().LineCount(), 4);
}

void PulseManagementTest::newStoresTheDesignInTheNextLineAndUploadsIt()
{
    listDevice({EventText("TIP"), PulseText("TOP"), PulseText("TIP", 0, 0, 255)});
    const QString sequenceChoice =
        ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText();
    PulseControl<QToolButton>("SpeedButton_Sinus")->click();
    AnswerModals({typeName("WAVE")});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    // The list gains the pulse once the device has answered.
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TIP"}));
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    const QByteArray written = m_run->takeWritten();
    m_run->answerUpload();
    QCOMPARE(written, uploadOf(4));

    QCOMPARE(Form_Base->link()->store().LineCount(), 4);
    const QByteArray stored = Form_Base->link()->store().ReceivedLines()[4];
    QCOMPARE(PulseNameFromText(stored), QByteArray("WAVE"));
    QVERIFY(stored.contains("\r\nWAVE.imp\r\n<duration>\r\n3\r\n"));
    QVERIFY(stored.contains("<type>\r\nsinus\r\n</type>"));
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")),
             (QStringList {"TOP", "TIP", "WAVE"}));
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 2);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TOP", "TIP", "WAVE"}));
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText(),
             sequenceChoice);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 2);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));
}

void PulseManagementTest::newWhenTheStoreIsFullIsRefused()
{
    QList<QByteArray> texts = {EventText("P01")};
    for (int i = 1; i <= 19; ++i)
        texts << PulseText("P" + QByteArray::number(i));
    listDevice(texts);
    QCOMPARE(Form_Base->link()->store().LineCount(), 20);
    Box warning;
    AnswerModals({typeName("NEW"), press(QMessageBox::Ok, &warning)});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY(warning.text.contains(QStringLiteral("20")));
    QCOMPARE(Form_Base->link()->store().LineCount(), 20);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 19);
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void PulseManagementTest::newWithoutListedPulsesMakesTheFirstPulseLine()
{
    listDevice({EventText("X")});
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 0);
    PulseControl<QToolButton>("SpeedButton_Square")->click();
    AnswerModals({typeName("FIRST")});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    const QByteArray written = m_run->takeWritten();
    m_run->answerUpload();
    QCOMPARE(Form_Base->link()->store().LineCount(), 2);
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 2);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 0);
    QCOMPARE(PulseNameFromText(Form_Base->link()->store().ReceivedLines()[2]), QByteArray("FIRST"));
    QCOMPARE(written, uploadOf(2));
}

void PulseManagementTest::newThatUpdateRefusesLeavesNothingBehind()
{
    listDevice({EventText("X")});
    // No waveform drawn yet: Update has no curve to send.
    Box refusal;
    AnswerModals({typeName("EMPTY"), press(QMessageBox::Ok, &refusal)});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    QCOMPARE(refusal.icon, QMessageBox::Warning);
    QCOMPARE(Form_Base->link()->store().LineCount(), 1);
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 0);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 0);
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->count(), 0);
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void PulseManagementTest::newAndRenameRefuseNamesThatBreakCommands_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    const struct
    {
        const char *row;
        QString name;
        QString reason;
    } names[] = {
        {"spaces", "   ", "space"},  {"dollar", "A$B", "$"},
        {"percent", "A%B", "%"},     {"less", "<A", "<"},
        {"greater", "A>", ">"},      {"slash", "../X", "/"},
        {"backslash", "A\\B", "\\"}, {"control", QStringLiteral("A\u0001B"), "control"},
        {"dots pass", "A.B", ""},    {"letters pass", QStringLiteral("ÉCLAIR"), ""},
    };
    for (bool rename : {false, true}) {
        for (const auto &entry : names) {
            QTest::addRow("%s %s", rename ? "Rename" : "New", entry.row)
                << rename << entry.name << entry.reason;
        }
    }
}

void PulseManagementTest::newAndRenameRefuseNamesThatBreakCommands()
{
    QFETCH(bool, rename);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("TIP")});
    Box warning;
    QList<ModalAnswer> answers = {typeName(name)};
    QString shownAgain;
    if (!reason.isEmpty())
        answers << press(QMessageBox::Ok, &warning) << closeNameDialog(&shownAgain);
    AnswerModals(answers);
    (rename ? PulseControl<QToolButton>("SpeedButton_Rename")
            : PulseControl<QToolButton>("SpeedButton_New"))
        ->click();
    const QByteArray written = m_run->takeWritten();
    if (reason.isEmpty()) {
        QVERIFY(written.contains("\r\n" + name.toUtf8() + ".imp\r\n"));
        m_run->answerUpload();
        QVERIFY(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")).contains(name));
        return;
    }
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.contains(reason), qPrintable(warning.text));
    QCOMPARE(shownAgain, name);
    QCOMPARE(written, QByteArray());
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TIP"}));
}

void PulseManagementTest::renameErasesTheOldFileAndUploadsUnderTheNewName()
{
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("TAP")});
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setCurrentIndex(0);
    Form_PulseDesign->ComboBox_FichiersImpChange(nullptr);
    m_run->takeWritten();

    QString prefilled;
    Box question;
    AnswerModals({[&prefilled](QWidget *dialog) {
                      prefilled = Form_NewPulse->Edit_Name->text();
                      QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename Pulse"));
                      typeName("TIP")(dialog);
                  },
                  press(QMessageBox::Yes, &question)});
    PulseControl<QToolButton>("SpeedButton_Rename")->click();

    QCOMPARE(prefilled, QStringLiteral("TOP"));
    // The device's sequence fires TOP: renaming it asks first, as deleting it does.
    QCOMPARE(question.caption, QStringLiteral("Warning"));
    QCOMPARE(question.text, QStringLiteral("This file is used by sequence. Continue renaming ?"));
    QCOMPARE(question.icon, QMessageBox::Question);
    const QByteArray written = m_run->takeWritten();
    m_run->answerUpload();
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(PulseNameFromText(Form_Base->link()->store().ReceivedLines()[2]), QByteArray("TIP"));
    QCOMPARE(written, "$E<impuls/TOP.imp>%" + uploadOf(2));
    QVERIFY(Form_Base->link()->store().ReceivedLines()[2].startsWith("<impulse>\r\nTIP.imp\r\n"));
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TIP", "TAP"}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TIP", "TAP"}));
    // The sequence had TOP chosen; its choice follows the new name.
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText(),
             QStringLiteral("TIP"));
    // Both lists are one list, and the picture beside the name is drawn from the new text.
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->model(),
             PulseControl<QComboBox>("ComboBox_FichiersImp")->model());
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")
                 ->itemData(0, PulseListModel::TextRole)
                 .toByteArray(),
             Form_Base->link()->store().ReceivedLines()[2]);
}

void PulseManagementTest::renameToItsOwnNameIsRefused()
{
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("TAP")});
    Box warning;
    QString shownAgain;
    AnswerModals({typeName("TAP"), press(QMessageBox::Ok, &warning), closeNameDialog(&shownAgain)});
    PulseControl<QToolButton>("SpeedButton_Rename")->click();
    QCOMPARE(shownAgain, QStringLiteral("TAP"));
    QCOMPARE(warning.caption, QStringLiteral("Rename pulse"));
    QCOMPARE(warning.text, QStringLiteral("This pulse already exists"));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void PulseManagementTest::renameOfTheSequencesPulseCanBeDeclined()
{
    const QList<QByteArray> texts = {EventText("TOP"), PulseText("TOP"), PulseText("TAP")};
    listDevice(texts);
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setCurrentIndex(0);
    Form_PulseDesign->ComboBox_FichiersImpChange(nullptr);
    m_run->takeWritten();
    Box question;
    AnswerModals({typeName("TIP"), press(QMessageBox::No, &question)});
    PulseControl<QToolButton>("SpeedButton_Rename")->click();
    QCOMPARE(question.text, QStringLiteral("This file is used by sequence. Continue renaming ?"));
    QCOMPARE(m_run->takeWritten(), QByteArray());
    for (int line = 1; line <= 3; ++line)
        QCOMPARE(m_run->store().ReceivedLines()[line], texts[line - 1]);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TAP"}));
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 0);
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText(),
             QStringLiteral("TOP"));
}

void PulseManagementTest::renameThatCannotBeUploadedWritesNothing_data()
{
    QTest::addColumn<QByteArray>("pulse");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("told");
    // A pulse of the device without a waveform kind, with a new duration typed: no curve.
    QByteArray custom = PulseText("TAP");
    custom.replace("<type>\r\nsquare\r\n", "<type>\r\ncustom\r\n");
    QTest::newRow("empty duration")
        << PulseText("TAP") << QString() << QStringLiteral("A pulse lasts 1 to 200 ms");
    QTest::newRow("custom pulse, new duration")
        << custom << QStringLiteral("5") << QStringLiteral("has no samples for 5 ms");
}

void PulseManagementTest::renameThatCannotBeUploadedWritesNothing()
{
    QFETCH(QByteArray, pulse);
    QFETCH(QString, duration);
    QFETCH(QString, told);
    const QList<QByteArray> texts = {EventText("TOP"), PulseText("TOP"), pulse};
    listDevice(texts);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("TAP"));
    PulseControl<QLineEdit>("Edit_ImpulseDuration")->setText(duration);
    Box warning;
    AnswerModals({typeName("TIP"), press(QMessageBox::Ok, &warning)});
    PulseControl<QToolButton>("SpeedButton_Rename")->click();
    QVERIFY2(warning.text.contains(told), qPrintable(warning.text));
    QVERIFY(m_run->reports.isEmpty());
    QCOMPARE(m_run->takeWritten(), QByteArray());
    for (int line = 1; line <= 3; ++line)
        QCOMPARE(m_run->store().ReceivedLines()[line], texts[line - 1]);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TAP"}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TOP", "TAP"}));
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    QCOMPARE(m_run->link().state(), LinkState::ShowingGps);
}

void PulseManagementTest::renameShowsALongDeviceNameWhole()
{
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("NINECHARS")});
    QString prefilled;
    AnswerModals({[&prefilled](QWidget *dialog) {
        prefilled = Form_NewPulse->Edit_Name->text();
        // Typing keeps its limit: the name can shrink, not grow.
        QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_End);
        QTest::keyClicks(Form_NewPulse->Edit_Name, "X");
        QCOMPARE(Form_NewPulse->Edit_Name->text(), QStringLiteral("NINECHARS"));
        dialog->close();
    }});
    PulseControl<QToolButton>("SpeedButton_Rename")->click();
    QCOMPARE(prefilled, QStringLiteral("NINECHARS"));
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void PulseManagementTest::deleteChecksTheSequenceTheDeviceHolds()
{
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("TAP")});
    // The device now fires TAP, not the listed TOP.
    ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->setCurrentIndex(1);
    ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send")->click();
    m_run->answerUpload();
    QCOMPARE(m_run->store().eventText(), EventText("TAP"));
    m_run->takeWritten();

    // TAP asks a second time; declined, nothing is erased.
    Box second;
    AnswerModals({press(QMessageBox::Yes), press(QMessageBox::No, &second)});
    PulseControl<QToolButton>("SpeedButton_Delete")->click();
    QCOMPARE(second.text, QStringLiteral("This file is used by sequence. Continue erasing ?"));
    QCOMPARE(m_run->takeWritten(), QByteArray());

    // TOP is no longer fired: one question only.
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setCurrentIndex(0);
    Form_PulseDesign->ComboBox_FichiersImpChange(nullptr);
    m_run->takeWritten();
    AnswerModals({press(QMessageBox::Yes)});
    PulseControl<QToolButton>("SpeedButton_Delete")->click();
    QCOMPARE(m_run->takeWritten(), QByteArray("$E<impuls/TOP.imp>%$G%"));
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), QStringList {"TAP"});
}

void PulseManagementTest::deleteAsksAndCanBeDeclined()
{
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("TAP")});
    const StoreLines before = Form_Base->link()->store().ReceivedLines();
    Box question;
    AnswerModals({press(QMessageBox::No, &question)});
    PulseControl<QToolButton>("SpeedButton_Delete")->click();
    QCOMPARE(question.caption, QStringLiteral("Delete file"));
    QCOMPARE(question.text, QStringLiteral("This pulse file will be deleted. Continue ?"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[3], before[3]);
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void PulseManagementTest::deleteAndTestWhoseWriteFailsSayWhyAndChangeNothing_data()
{
    QTest::addColumn<bool>("erase");
    QTest::newRow("delete") << true;
    QTest::newRow("test flash") << false;
}

// The device's port refuses the bytes (unplugged, before the link has heard of it): the command
// is not written, the warning gives the system's reason, and the pulse stays listed.
void PulseManagementTest::deleteAndTestWhoseWriteFailsSayWhyAndChangeNothing()
{
    QFETCH(bool, erase);
    listDevice({EventText("TOP"), PulseText("TOP"), PulseText("TAP")});
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setCurrentIndex(1);
    emit PulseControl<QComboBox>("ComboBox_FichiersImp")->activated(1);
    m_run->takeWritten();
    const QStringList before = Form_Base->link()->store().pulseNames();
    const QByteArray tapBefore = Form_Base->link()->store().ReceivedLines()[3];
    m_run->backend->setWriteFails(true);
    Box warning;
    if (erase) {
        AnswerModals({press(QMessageBox::Yes), press(QMessageBox::Ok, &warning)});
        PulseControl<QToolButton>("SpeedButton_Delete")->click();
    } else {
        AnswerModals({press(QMessageBox::Ok, &warning)});
        PulseControl<QToolButton>("SpeedButton_Test")->click();
    }
    QCOMPARE(warning.caption, erase ? QStringLiteral("Delete file") : QStringLiteral("Test Flash"));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(
        warning.text,
        QStringLiteral("writing to %1 failed: Input/output error").arg(m_run->backend->openPort()));
    m_run->backend->setWriteFails(false);
    QCOMPARE(m_run->takeWritten(), QByteArray());
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TAP"}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TOP", "TAP"}));
    QCOMPARE(Form_Base->link()->store().pulseNames(), before);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[3], tapBefore);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("TAP"));
    QVERIFY(m_run->reports.isEmpty());
}

void PulseManagementTest::deleteOfTheSequencesPulseAsksAgain_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void PulseManagementTest::deleteOfTheSequencesPulseAsksAgain()
{
    QFETCH(bool, confirmed);
    const QList<QByteArray> texts = {EventText("TIP"), PulseText("TOP"), PulseText("TIP"),
                                     PulseText("TAP", 0, 255, 0)};
    listDevice(texts);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("TIP"));
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText(),
             QStringLiteral("TIP"));

    Box second;
    AnswerModals(
        {press(QMessageBox::Yes), press(confirmed ? QMessageBox::Yes : QMessageBox::No, &second)});
    PulseControl<QToolButton>("SpeedButton_Delete")->click();
    QCOMPARE(second.caption, QStringLiteral("Warning"));
    QCOMPARE(second.text, QStringLiteral("This file is used by sequence. Continue erasing ?"));
    QCOMPARE(second.icon, QMessageBox::Question);

    if (!confirmed) {
        QCOMPARE(Form_Base->link()->store().LineCount(), 4);
        for (int line = 1; line <= 4; ++line)
            QCOMPARE(Form_Base->link()->store().ReceivedLines()[line], texts[line - 1]);
        QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")),
                 (QStringList {"TOP", "TIP", "TAP"}));
        QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText(),
                 QStringLiteral("TIP"));
        QCOMPARE(m_run->takeWritten(), QByteArray());
        return;
    }
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[3], texts[3]);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[4], QByteArray());
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TOP", "TAP"}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TOP", "TAP"}));
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentIndex(), -1);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 0);
    QCOMPARE(Red(Form_PulseDesign->draft().colour()), 255);
    QCOMPARE(m_run->takeWritten(), QByteArray("$E<impuls/TIP.imp>%$G%"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
}

void PulseManagementTest::deleteOfTheLastPulseLeavesAnEmptyDesign()
{
    listDevice({EventText("X"), PulseText("ONLY")});
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setCurrentIndex(0);
    Form_PulseDesign->ComboBox_FichiersImpChange(nullptr);
    m_run->takeWritten();
    AnswerModals({press(QMessageBox::Yes)});
    PulseControl<QToolButton>("SpeedButton_Delete")->click();
    QCOMPARE(Form_Base->link()->store().LineCount(), 1);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[2], QByteArray());
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 0);
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->count(), 0);
    QCOMPARE(ShownSeries()->count(), 0);
    QCOMPARE(m_run->takeWritten(), QByteArray("$E<impuls/ONLY.imp>%$G%"));
}

void PulseManagementTest::renameAndDeleteWithoutSelectionSayWhy()
{
    listDevice({EventText("X"), PulseText("ONLY")});
    // The listing selects the second entry, which this device does not have.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), -1);
    for (QToolButton *button : {PulseControl<QToolButton>("SpeedButton_Rename"),
                                PulseControl<QToolButton>("SpeedButton_Delete")}) {
        Box warning;
        AnswerModals({press(QMessageBox::Ok, &warning)});
        button->click();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QVERIFY(warning.text.contains(QStringLiteral("first")));
    }
    QCOMPARE(Form_Base->link()->store().LineCount(), 2);
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void PulseManagementTest::fullRoundAgainstTheDevice()
{
    const QList<QByteArray> texts = {EventText("TOP"), PulseText("TOP"), PulseText("TAP")};
    listDevice(texts);

    // New pulse from a triangle.
    PulseControl<QToolButton>("SpeedButton_Triangle")->click();
    AnswerModals({typeName("TRI")});
    PulseControl<QToolButton>("SpeedButton_New")->click();
    const QByteArray tri = m_run->takeWritten();
    m_run->answerUpload();
    QCOMPARE(tri, uploadOf(4));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);

    // Rename it.
    AnswerModals({typeName("TRI2")});
    PulseControl<QToolButton>("SpeedButton_Rename")->click();
    const QByteArray renamed = m_run->takeWritten();
    m_run->answerUpload();
    QCOMPARE(renamed, "$E<impuls/TRI.imp>%" + uploadOf(4));

    // Delete TOP, which the sequence fires.
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setCurrentIndex(0);
    Form_PulseDesign->ComboBox_FichiersImpChange(nullptr);
    QCOMPARE(m_run->takeWritten(), QByteArray("$G%"));
    AnswerModals({press(QMessageBox::Yes), press(QMessageBox::Yes)});
    PulseControl<QToolButton>("SpeedButton_Delete")->click();
    QCOMPARE(m_run->takeWritten(), QByteArray("$E<impuls/TOP.imp>%$G%"));
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[1], texts[0]);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[2], texts[2]);
    QCOMPARE(PulseNameFromText(Form_Base->link()->store().ReceivedLines()[3]), QByteArray("TRI2"));
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"TAP", "TRI2"}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"TAP", "TRI2"}));

    // Send the sequence with the new pulse.
    ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->setCurrentIndex(1);
    Form_BuildSequence->findChild<QToolButton *>(QStringLiteral("SpeedButton_Send"))->click();
    QCOMPARE(m_run->takeWritten(), "$" + EventText("TRI2") + "%");
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    m_run->answerUpload();
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Upload completed"));
}

QTEST_MAIN(PulseManagementTest)
#include "tst_pulse_management.moc"
