// The underlined letters: in every window, in English and in French, no letter is marked twice,
// and Alt with a letter presses the button or reaches the field it names.
#include "app/translations.h"
#include "core/sequence/sequence_clock.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "mnemonics.h"
#include "windows/about/about.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTranslator>
#include <algorithm>

namespace {

// Maps a row's window name to its window, and any other name, such as "about", falls back to
// About. The Timing window is found by its object name among the band's children.
QWidget *windowNamed(const QString &name)
{
    if (name == QLatin1String("pulse"))
        return Form_PulseDesign;
    if (name == QLatin1String("sequence"))
        return Form_BuildSequence;
    if (name == QLatin1String("timing"))
        return Form_Base->findChild<QWidget *>(QStringLiteral("Form_Timing"));
    if (name == QLatin1String("name"))
        return Form_NewPulse;
    return Form_About;
}

// The letters marked in a window, in alphabetical order.
QString markedLetters(const QWidget *window)
{
    // Letters are sorted so the expected strings in the data rows do not depend on caption order;
    // a letter marked twice would appear twice here as well as among MnemonicFaults.
    QString letters;
    for (const Caption &caption : CaptionsOf(window))
        letters += MnemonicLetter(caption.text);
    std::sort(letters.begin(), letters.end());
    return letters;
}

void showLanguage(const QString &language)
{
    // French must load a translation, while the C locale must load none, leaving the windows in
    // their source texts.
    if (language == QLatin1String("fr"))
        QVERIFY(InstallTranslations(qApp, QLocale(QLocale::French, QLocale::France)));
    else
        QVERIFY(!InstallTranslations(qApp, QLocale::c()));
}

void removeTranslators()
{
    // Each translator found as a direct child of qApp is taken out of use and deleted, so the next
    // row starts without it.
    for (QTranslator *translator :
         qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool activate(QWidget *window)
{
    // Alt shortcuts reach only an active window, so callers check the returned flag before
    // pressing keys.
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class MnemonicsTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs cleanup after each data row, so a French row never passes its translation on to
    // the next.
    void cleanup() { removeTranslators(); }

    void noLetterIsMarkedTwice_data();
    void noLetterIsMarkedTwice();
    void altAndALetterReachesItsControl_data();
    void altAndALetterReachesItsControl();
    void altVSendsTheSequence_data();
    void altVSendsTheSequence();
    void theNameDialogAnswersToItsLetters_data();
    void theNameDialogAnswersToItsLetters();
};

void MnemonicsTest::noLetterIsMarkedTwice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("letters");
    // The icon-only buttons have no caption to mark: their tooltips name them.
    QTest::newRow("en pulse") << "en"
                              << "pulse"
                              << "cdln";
    QTest::newRow("fr pulse") << "fr"
                              << "pulse"
                              << "bdnt";
    QTest::newRow("en sequence") << "en"
                                 << "sequence"
                                 << "cdefhkprv";
    QTest::newRow("fr sequence") << "fr"
                                 << "sequence"
                                 << "cdfghoprv";
    QTest::newRow("en timing") << "en"
                               << "timing"
                               << "acefhilnopqrstvx";
    QTest::newRow("fr timing") << "fr"
                               << "timing"
                               << "acdefgilnopqstuv";
    QTest::newRow("en name") << "en"
                             << "name"
                             << "cno";
    QTest::newRow("fr name") << "fr"
                             << "name"
                             << "ano";
    QTest::newRow("en about") << "en"
                              << "about"
                              << "";
    QTest::newRow("fr about") << "fr"
                              << "about"
                              << "";
}

void MnemonicsTest::noLetterIsMarkedTwice()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    QFETCH(QString, letters);
    // The language is set before LuxoraRun makes the windows, so their captions come up in it.
    showLanguage(language);
    LuxoraRun run;
    const QWidget *const shown = windowNamed(window);
    // MnemonicFaults lists every problem found; they are joined into the failure message so all of
    // them show in one run.
    const QStringList faults = MnemonicFaults(shown);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(markedLetters(shown), letters);
}

void MnemonicsTest::altAndALetterReachesItsControl_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    // checks is true for buttons that the letter should check, and false for fields that should
    // take the focus.
    QTest::addColumn<bool>("checks");
    QTest::newRow("en pulse Loop") << "en"
                                   << "pulse" << int(Qt::Key_L) << "CheckBox_PreviewLoop" << true;
    QTest::newRow("fr pulse Boucle") << "fr"
                                     << "pulse" << int(Qt::Key_B) << "CheckBox_PreviewLoop" << true;
    QTest::newRow("en pulse Duration")
        << "en"
        << "pulse" << int(Qt::Key_D) << "Edit_ImpulseDuration" << false;
    QTest::newRow("fr pulse Teinte") << "fr"
                                     << "pulse" << int(Qt::Key_T) << "uELED_FlashColor" << false;
    QTest::newRow("en sequence Period") << "en"
                                        << "sequence" << int(Qt::Key_P) << "Edit_Period" << false;
    QTest::newRow("en sequence Repeat")
        << "en"
        << "sequence" << int(Qt::Key_R) << "RadioButton_Repeat" << true;
    QTest::newRow("fr sequence Garder sombre")
        << "fr"
        << "sequence" << int(Qt::Key_G) << "CheckBox_KeepDark" << true;
    QTest::newRow("fr sequence Pose") << "fr"
                                      << "sequence" << int(Qt::Key_O) << "Spin_Exposure" << false;
    QTest::newRow("en timing near") << "en"
                                    << "timing" << int(Qt::Key_N) << "Check_Near" << true;
    QTest::newRow("en timing Signal") << "en"
                                      << "timing" << int(Qt::Key_S) << "ComboBox_Signal" << false;
    QTest::newRow("fr timing Cadence") << "fr"
                                       << "timing" << int(Qt::Key_D) << "Spin_FrameRate" << false;
}

void MnemonicsTest::altAndALetterReachesItsControl()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(QString, control);
    QFETCH(bool, checks);
    showLanguage(language);
    LuxoraRun run;
    QWidget *const shown = windowNamed(window);
    QVERIFY(activate(shown));
    QWidget *const target = shown->findChild<QWidget *>(control);
    QVERIFY(target != nullptr);
    auto *const button = qobject_cast<QAbstractButton *>(target);
    // The control must start unchecked, or not be a button at all, so a checked state afterwards
    // can only come from the key.
    QCOMPARE(button != nullptr && button->isChecked(), false);

    // The shortcut's effect arrives through the event loop, so the checks below poll with
    // QTRY_VERIFY.
    QTest::keyClick(shown, Qt::Key(key), Qt::AltModifier);
    if (checks)
        QTRY_VERIFY(button->isChecked());
    else
        QTRY_VERIFY(target->hasFocus());
}

void MnemonicsTest::altVSendsTheSequence_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("fr") << "fr";
}

// Send is a picture; the words beside it, "Valider les paramètres", carry its letter.
void MnemonicsTest::altVSendsTheSequence()
{
    QFETCH(QString, language);
    showLanguage(language);
    LuxoraRun run;
    // Before the sequence's start, so that Send asks nothing.
    Form_BuildSequence->setClock(
        Clock([] { return QDateTime(QDate(2013, 2, 18), QTime(0, 0), Qt::UTC); }, QTimeZone(0)));
    run.connectDevice();
    run.list({EventText("TOP"), PulseText("TOP")});
    // Drains what connecting and listing wrote, so only what Send writes is checked below.
    run.takeWritten();
    QVERIFY(activate(Form_BuildSequence));

    QTest::keyClick(Form_BuildSequence, Qt::Key_V, Qt::AltModifier);
    QByteArray written;
    // Output may arrive in pieces across polls, so it is gathered into written until it begins
    // with the event file's header.
    QTRY_VERIFY((written += run.takeWritten()).startsWith("$<event>\r\nSEQ1.eve\r\n"));
}

void MnemonicsTest::theNameDialogAnswersToItsLetters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    // OK keeps the typed name; the cancel letter differs by language, C in English and A in
    // French, and leaves EnteredName empty.
    QTest::newRow("en OK") << "en" << int(Qt::Key_O) << "TOP";
    QTest::newRow("en Cancel") << "en" << int(Qt::Key_C) << "";
    QTest::newRow("fr OK") << "fr" << int(Qt::Key_O) << "TOP";
    QTest::newRow("fr Annuler") << "fr" << int(Qt::Key_A) << "";
}

void MnemonicsTest::theNameDialogAnswersToItsLetters()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(QString, expected);
    showLanguage(language);
    LuxoraRun run;
    // Runs once exec shows the dialog: it waits for the dialog to be active, types the name, then
    // presses Alt with the row's letter to close it.
    AnswerNextModal([key](QWidget *dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClicks(Form_NewPulse->Edit_Name, QStringLiteral("TOP"));
        QTest::keyClick(dialog, Qt::Key(key), Qt::AltModifier);
    });
    Form_NewPulse->exec();
    // Read after exec has returned, so it holds what the pressed button left.
    QCOMPARE(Form_NewPulse->EnteredName, expected);
}

QTEST_MAIN(MnemonicsTest)
#include "tst_mnemonics.moc"
