// Every window in French, as on a computer whose language is French: the program's catalogue
// and Qt's own are installed, and beneath them a translator that is asked only for what both
// lack and records it. The windows are driven through their states (searching, listed, an
// upload, the GPS words, the dialogs and message boxes, the Timing tab with a fit), and every
// text they show is checked against the catalogue's English sources.
#include "app/translations.h"
#include "caption_widths.h"
#include "dialog_answers.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "synthetic_recording.h"
#include "windows/about/about.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"
#include "windows/timing/timing_window.h"

#include "core/files/device_files.h"
#include "core/protocol/device_commands.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The locale handed to the catalogue installer, whatever the system locale is.
const QLocale kFrench(QLocale::French, QLocale::France);

// Asked last: every text that reaches it is one the catalogues do not hold.
class MissingTexts : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    // Returning an empty string gives no translation, so the English source stays; the application
    // asks the most recently installed translator first, and this one is installed before the
    // catalogues, so it is asked only when they have no answer.
    QString translate(const char *context, const char *source, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        const QString name = QString::fromUtf8(context);
        // Qt's own classes (QMessageBox, QPlatformTheme...) are Qt's catalogue's to hold.
        const bool qtOwn = name.size() > 1 && name[0] == u'Q' && name[1].isUpper();
        if (!qtOwn) {
            // The timing fit asks from its worker thread.
            QMutexLocker lock(&m_mutex);
            m_missing.insert(name + QStringLiteral(": ") + QString::fromUtf8(source));
        }
        return {};
    }
    QStringList missing() const
    {
        QMutexLocker lock(&m_mutex);
        // Sorted so that the failure message lists the texts in a stable order.
        QStringList texts(m_missing.begin(), m_missing.end());
        texts.sort();
        return texts;
    }

private:
    // Mutable because translate is const and still has to lock and insert.
    mutable QMutex m_mutex;
    mutable QSet<QString> m_missing;
};

// The catalogue's English sources that French words replace.
QSet<QString> englishSources()
{
    // The catalogue's path is fixed by the build; without the catalogue nothing can be checked, so
    // the run stops.
    QFile file(QStringLiteral(LUXORA_FR_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the catalogue");
    QSet<QString> sources;
    QXmlStreamReader xml(&file);
    QString source;
    // Each translation element is paired with the source read last before it.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            // Reads the whole text of the element, including any nested elements.
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A text whose French reads the same as its English, after trimming, may be shown as
            // it stands and is not treated as English.
            if (translation.trimmed() != source.trimmed())
                sources.insert(source);
        }
    }
    return sources;
}

void removeTranslators()
{
    // Removes and deletes the translators that are direct children of the application; the
    // stack-held recorder is not one of them and is removed separately.
    for (QTranslator *translator :
         qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// What a person reads on a window and its visible controls, not on the windows it owns.
QStringList shownTexts(const QWidget *window)
{
    // The window's title and the window itself come first, ahead of its children.
    QStringList texts {window->windowTitle()};
    QList<const QWidget *> widgets {window};
    for (const QWidget *child : window->findChildren<QWidget *>()) {
        // Widgets of owned dialogs are left out; those dialogs are looked at on their own.
        if (child->window() == window && child->isVisibleTo(window))
            widgets << child;
    }
    for (const QWidget *widget : widgets) {
        texts << widget->toolTip();
        for (const QAction *action : widget->actions())
            texts << action->text();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            texts << edit->placeholderText();
        else if (const auto *text = qobject_cast<const QTextEdit *>(widget))
            texts << text->toPlainText().split(u'\n');
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
            texts << plain->toPlainText().split(u'\n');
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
        }
        // Spin boxes are checked in a separate chain because they can also carry suffixes and
        // special-value texts.
        if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(widget))
            texts << spin->suffix() << spin->specialValueText();
        else if (const auto *whole = qobject_cast<const QSpinBox *>(widget))
            texts << whole->suffix() << whole->specialValueText();
    }
    // Drops empty strings such as absent tooltips, which match no source.
    texts.removeAll(QString());
    return texts;
}

// With LUXORA_SCREENSHOTS naming a folder, the window's picture, for a person to read.
void savePicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Creates the folder if needed; each picture is saved as fr- followed by the given name and
    // .png.
    QDir().mkpath(folder);
    window->grab().save(folder + QStringLiteral("/fr-") + name + QStringLiteral(".png"));
}

} // namespace

class FrenchWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function, so the catalogues installed by one test are gone before the
    // next.
    void cleanup() { removeTranslators(); }
    void systemLanguageChoosesTheCatalogue();
    void everyWindowShowsInFrench();

private:
    // An English text shown as it stands, a whole text or the label that begins a line.
    void look(const QWidget *window);
    void answerNextBox(QMessageBox::StandardButton button, QString *text = nullptr);

    QSet<QString> m_english;
    QStringList m_englishShown;
    QStringList m_clipped;
};

void FrenchWindowsTest::look(const QWidget *window)
{
    // A French caption longer than the English one still shows whole on its control.
    m_clipped << CaptionsWiderThanTheirWidgets(window) << CaptionsUnderTheirFields(window);
    for (const QString &text : shownTexts(window)) {
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            // A line whose beginning, up to and including the first ": ", is an English source
            // still shows English, e.g. a source "Status: " followed by a value.
            const bool labelled = line.contains(QStringLiteral(": "))
                && m_english.contains(line.left(line.indexOf(QStringLiteral(": ")) + 2));
            // The whole text is checked as well as each line, so a multi-line source still
            // matches.
            if (m_english.contains(line) || m_english.contains(text) || labelled)
                m_englishShown << window->objectName() + QStringLiteral(": ") + line;
        }
    }
}

void FrenchWindowsTest::answerNextBox(QMessageBox::StandardButton button, QString *text)
{
    // Set up before the click that opens the box; the handler checks it is a message box, collects
    // its texts, keeps its message when asked to, and clicks the given button.
    AnswerNextModal([this, button, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box != nullptr, "a message box should open");
        look(box);
        if (text != nullptr)
            *text = box->text();
        box->button(button)->click();
    });
}

// The tests run in the C locale, whose language has no catalogue: the texts stay English. A
// French system (this suite run again with LANG=fr_FR.UTF-8) gets the French catalogue.
void FrenchWindowsTest::systemLanguageChoosesTheCatalogue()
{
    const bool french = QLocale::system().language() == QLocale::French;
    QCOMPARE(InstallTranslations(qApp, QLocale::system()), french);
    QCOMPARE(QCoreApplication::translate("UploadNotice", "Upload completed"),
             french ? QStringLiteral("Envoi terminé") : QStringLiteral("Upload completed"));
    if (!french)
        QCOMPARE(QLocale::system().language(), QLocale::C);
}

void FrenchWindowsTest::everyWindowShowsInFrench()
{
    // Must be loaded before any call to look, which compares against it.
    m_english = englishSources();
    // A known source, to show that the catalogue was read at all.
    QVERIFY(m_english.contains(QStringLiteral("Upload completed")));
    MissingTexts recorder;
    // Installed before the catalogues so that they are asked before it.
    QCoreApplication::installTranslator(&recorder);
    QVERIFY(InstallTranslations(qApp, kFrench));

    QTemporaryDir folder;
    // A synthetic recording is written out as a curve, a sequence file and a pulse file for the
    // Timing tab to open.
    const SyntheticRecording recording = Synthesize(RecordingPlan {});
    const QString curve = folder.filePath(QStringLiteral("curve.csv"));
    const QString eventFile = folder.filePath(QStringLiteral("sequence.eve"));
    const QString pulseFile =
        folder.filePath(QString::fromUtf8(recording.pulseName) + QStringLiteral(".imp"));
    WriteTextFile(curve, recording.csv);
    WriteTextFile(eventFile, recording.eventText);
    WriteTextFile(pulseFile, recording.pulseText);
    LuxoraRun run;
    const QString backupFolder = folder.filePath(QStringLiteral("backup"));
    // The file dialogs are answered in the order they open: the backup folder for backing up and
    // for restoring, then the curve, the sequence and the pulse.
    FileDialogAnswers files({backupFolder, backupFolder, curve, eventFile, pulseFile});
    Form_Base->show();
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Attente\r\nconnexion"));
    QCOMPARE(Form_Base->TabControl->tabText(0), QStringLiteral("À propos..."));
    QCOMPARE(Form_About->windowTitle(), QStringLiteral("LUXORA v1.1 - À propos..."));
    look(Form_Base);
    look(Form_About);

    // Searching: the commands are refused, and say why.
    Form_Base->TabControl->setCurrentIndex(1);
    QString refused;
    answerNextBox(QMessageBox::Ok, &refused);
    QTest::mouseClick(ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send"), Qt::LeftButton);
    QCOMPARE(refused, QStringLiteral("LUXORA cherche encore l'appareil. Rien n'a été envoyé."));

    // Listed, the GPS state in each of its words, the sequence read out with its planning.
    run.connectDevice();
    const QList<QByteArray> listing {EventText("P2"), PulseText("P1"), PulseText("P2"),
                                     PulseText("P3")};
    run.list(listing);
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connecté"));
    // One reply for each GPS state, with the main window looked at after each, so the words of
    // every state are checked.
    for (const char *status : {"-", "@", "*", "+"}) {
        run.backend->inject(ReplyFrame(status));
        look(Form_Base);
    }
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Reçu"));
    savePicture(Form_Base, QStringLiteral("main"));
    // Filled in so the window is looked at with values in it, and again below with the period
    // cleared.
    ChildOf<QCheckBox>(Form_BuildSequence, "CheckBox_KeepDark")->setChecked(true);
    ChildOf<QSpinBox>(Form_BuildSequence, "Spin_Exposure")->setValue(40);
    ChildOf<QLineEdit>(Form_BuildSequence, "Edit_Period")->setText(QStringLiteral("10"));
    QCOMPARE(ChildOf<QGroupBox>(Form_BuildSequence, "GroupBox_Repeat")->title(),
             QStringLiteral("Répétition"));
    look(Form_BuildSequence);
    savePicture(Form_BuildSequence, QStringLiteral("build-sequence"));
    ChildOf<QLineEdit>(Form_BuildSequence, "Edit_Period")->setText(QString());
    look(Form_BuildSequence);

    // The pulse window: an upload sent and answered, a name refused, a deletion not confirmed.
    Form_Base->TabControl->setCurrentIndex(2);
    QCOMPARE(PulseControl<QToolButton>("SpeedButton_Send")->toolTip(),
             QStringLiteral("Mettre à jour l'impulsion"));
    QTest::mouseClick(PulseControl<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Envoi en cours"));
    look(Form_PulseDesign);
    run.letUploadArrive();
    run.backend->inject(ReplyFrame("OK"));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Envoi terminé"));
    look(Form_PulseDesign);
    savePicture(Form_PulseDesign, QStringLiteral("pulse-design"));
    // An upload the device leaves unanswered.
    QTest::mouseClick(PulseControl<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    // Six seconds pass with no answer to the upload.
    run.passTime(std::chrono::seconds(6));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Non confirmé"));
    look(Form_PulseDesign);
    // The listing after it tells what the device holds.
    run.list(listing);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(),
             QStringLiteral("Non confirmé, mais bien reçu"));
    look(Form_PulseDesign);
    // Three handlers for three modals in turn: the new-pulse dialog given a name that already
    // exists, the box refusing it, and the dialog shown again and cancelled with Escape.
    AnswerModals({[this](QWidget *dialog) {
                      QCOMPARE(dialog, static_cast<QWidget *>(Form_NewPulse));
                      QCOMPARE(Form_NewPulse->windowTitle(), QStringLiteral("Nouvelle impulsion"));
                      look(Form_NewPulse);
                      savePicture(Form_NewPulse, QStringLiteral("new-pulse"));
                      Form_NewPulse->Edit_Name->setText(QStringLiteral("P1"));
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
                  },
                  [this](QWidget *modal) {
                      auto *box = qobject_cast<QMessageBox *>(modal);
                      QVERIFY(box != nullptr);
                      QCOMPARE(box->text(), QStringLiteral("Ce fichier existe déjà"));
                      look(box);
                      box->accept();
                  },
                  [this](QWidget *dialog) {
                      // Shown again with the refused name, to be corrected.
                      QCOMPARE(dialog, static_cast<QWidget *>(Form_NewPulse));
                      look(Form_NewPulse);
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Escape);
                  }});
    QTest::mouseClick(PulseControl<QToolButton>("SpeedButton_New"), Qt::LeftButton);
    // Answers No to the deletion's question, so nothing is deleted.
    answerNextBox(QMessageBox::No);
    QTest::mouseClick(PulseControl<QToolButton>("SpeedButton_Delete"), Qt::LeftButton);

    // The device backed up: its action, its folder dialog and its summary.
    auto *backup = ChildOf<QAction>(Form_Base, "Action_BackUpDevice");
    QCOMPARE(backup->text(), QStringLiteral("Sauvegarder l'appareil..."));
    QString saved;
    answerNextBox(QMessageBox::Ok, &saved);
    backup->trigger();
    QVERIFY2(saved.startsWith(QStringLiteral("Impulsions de l'appareil : 3, séquence : 1")),
             qPrintable(saved));
    // The first file dialog asked is the backup's folder dialog.
    QCOMPARE(files.asked.value(0).caption,
             QStringLiteral("Sauvegarder l'appareil : un dossier nouveau ou vide"));

    // ... and restored: the progress dialog through each upload and the listing after.
    run.takeWritten();
    ChildOf<QAction>(Form_Base, "Action_RestoreDevice")->trigger();
    auto *progress = ChildOf<QProgressDialog>(Form_Base, "RestoreProgress");
    // One pass per text in the listing: wait for its upload, clear it, check the progress label,
    // then answer it.
    for (int upload = 0; upload < listing.size(); ++upload) {
        QTRY_VERIFY(!run.backend->written(run.backend->openPort()).isEmpty());
        run.takeWritten();
        QVERIFY2(progress->labelText().startsWith(
                     QStringLiteral("L'appareil contient 4 textes : cette restauration remplace "
                                    "la séquence SEQ1 et les impulsions P1, P2, P3.")),
                 qPrintable(progress->labelText()));
        look(progress);
        savePicture(progress, QStringLiteral("restore"));
        run.answerUpload();
    }
    // After the last upload the link asks for the listing, which the device's answer below
    // completes.
    QTRY_VERIFY(run.backend->written(run.backend->openPort()) == CommandFrame(kListingRequestBody));
    run.takeWritten();
    look(progress);
    Told restored;
    // Catches the message that reports the restore's outcome.
    AnswerNextMessage(&restored);
    run.list(listing);
    QTRY_COMPARE(restored.text,
                 QStringLiteral("Les 4 textes ont été envoyés, et l'appareil contient chacun tel "
                                "qu'il a été envoyé."));

    // The Timing tab: a curve; the device's sequence, which fires nowhere near it, gives no
    // fit; the recording's own files give one, with its report.
    Form_Base->TabControl->setCurrentIndex(3);
    auto *timing = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    QVERIFY(timing != nullptr && timing->isVisible());
    look(timing);
    QTest::mouseClick(ChildOf<QPushButton>(timing, "Button_OpenCurve"), Qt::LeftButton);
    ChildOf<QDoubleSpinBox>(timing, "Spin_Exposure")->setValue(40);
    ChildOf<QDoubleSpinBox>(timing, "Spin_FrameRate")->setValue(25);
    auto *result = ChildOf<QPlainTextEdit>(timing, "Text_Result");
    auto *fit = ChildOf<QPushButton>(timing, "Button_Fit");
    QTest::mouseClick(fit, Qt::LeftButton);
    // The fit runs off the GUI thread and the button is enabled again only when it ends; the wait
    // allows up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(fit->isEnabled(), 20000);
    QVERIFY2(result->toPlainText().startsWith(QStringLiteral("Pas d'ajustement : ")),
             qPrintable(result->toPlainText()));
    look(timing);
    // The second source takes the sequence from the files opened next instead of from the device.
    ChildOf<QComboBox>(timing, "ComboBox_SequenceSource")->setCurrentIndex(1);
    QTest::mouseClick(ChildOf<QPushButton>(timing, "Button_OpenEvent"), Qt::LeftButton);
    QTest::mouseClick(ChildOf<QPushButton>(timing, "Button_OpenPulse"), Qt::LeftButton);
    ChildOf<QCheckBox>(timing, "Check_Near")->setChecked(true);
    ChildOf<QDateTimeEdit>(timing, "DateTime_Near")
        ->setDateTime(QDateTime(QDate(2026, 3, 20), QTime(20, 59, 58), Qt::UTC));
    QTest::mouseClick(fit, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fit->isEnabled(), 20000);
    QVERIFY2(result->toPlainText().startsWith(QStringLiteral("Première image UTC : ")),
             qPrintable(result->toPlainText()));
    look(timing);
    savePicture(timing, QStringLiteral("timing"));

    // Lost: the band waits again.
    run.backend->unplug();
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Attente\r\nconnexion"));
    look(Form_Base);
    Form_Base->TabControl->setCurrentIndex(0);
    look(Form_About);
    savePicture(Form_About, QStringLiteral("about"));

    QVERIFY(run.reports.isEmpty());
    // Removed before it goes out of scope, since cleanup deletes only the translators that are
    // children of the application.
    QCoreApplication::removeTranslator(&recorder);
    QVERIFY2(recorder.missing().isEmpty(),
             qPrintable(QStringLiteral("texts the French catalogue lacks:\n")
                        + recorder.missing().join(u'\n')));
    // The same window is looked at several times, so the same finding can appear more than once.
    m_clipped.removeDuplicates();
    QVERIFY2(m_clipped.isEmpty(),
             qPrintable(QStringLiteral("captions cut short:\n") + m_clipped.join(u'\n')));
    m_englishShown.removeDuplicates();
    QVERIFY2(m_englishShown.isEmpty(),
             qPrintable(QStringLiteral("English texts shown:\n") + m_englishShown.join(u'\n')));
}

QTEST_MAIN(FrenchWindowsTest)
#include "tst_french_windows.moc"
