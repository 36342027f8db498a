/*
 * Shared checks for the end-to-end tests, made against the global windows Form_Base and
 * Form_BuildSequence and the pulse window's controls. VerifyListingShown compares what a
 * DeviceRun's store holds with the pulse and event lists, with the link's received lines, and with
 * the pulse and event loaded into the windows. VerifyResponsive clicks two of the main window's
 * tabs and checks which window shows. Both use QtTest macros, so a failed check marks the running
 * test failed and returns from the helper.
 */
#include "e2e_expectations.h"
#include "pulse_window_controls.h"

#include "app/main_window.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "device_run.h"
#include "ui/pulse_chart.h"
#include "user_actions.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>

void VerifyListingShown(DeviceRun &run)
{
    const QStringList pulses = run.storedPulseNames();
    // At least two pulses are needed, because the second one (index 1) is checked below.
    QVERIFY(pulses.size() >= 2);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), pulses);
    QCOMPARE(
        Items(Form_BuildSequence->findChild<QComboBox *>(QStringLiteral("ComboBox_ImpulseFiles"))),
        pulses);
    QCOMPARE(
        Items(Form_BuildSequence->findChild<QComboBox *>(QStringLiteral("ComboBox_FichiersEve"))),
        QStringList {"SEQ1"});

    const QByteArray event = run.storedEvent();
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[1], event);
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 2);
    for (int k = 0; k < pulses.size(); ++k) {
        const QByteArray file = run.storedPulse(pulses[k]);
        QCOMPARE(Form_Base->link()
                     ->store()
                     .ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + k],
                 file);
    }

    // The second pulse is the one selected.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    PulseReading second;
    ParsePulseText(run.storedPulse(pulses[1]), second);
    // The fields show the texts exactly as written in the file, not reformatted numbers.
    QCOMPARE(PulseControl<QLineEdit>("Edit_ImpulseDuration")->text().toUtf8(), second.durationText);
    QCOMPARE(PulseControl<QLabel>("Label_ImpulseMaxLevel")->text().toUtf8(), second.maxLevelText);
    QVERIFY(ShownSeries() != nullptr && ShownSeries()->count() > 0);
    // The chart's x axis ends at the pulse's duration.
    QCOMPARE(PulseControl<PulseChart>("Chart_Impulse")->upperX(), double(second.duration));

    EventReading loaded;
    ParseEventText(event, loaded);
    // Each field is dereferenced, so the stored event must carry a date, time, pulse name, period
    // and repeat.
    QCOMPARE(
        Form_BuildSequence->findChild<QDateEdit *>(QStringLiteral("ZVDatePicker_Sequence"))->date(),
        *loaded.date);
    QCOMPARE(
        Form_BuildSequence->findChild<QTimeEdit *>(QStringLiteral("ZVTimePicker_Sequence"))->time(),
        *loaded.time);
    QCOMPARE(Form_BuildSequence->findChild<QComboBox *>(QStringLiteral("ComboBox_ImpulseFiles"))
                 ->currentText()
                 .toUtf8(),
             *loaded.pulseName);
    QCOMPARE(
        Form_BuildSequence->findChild<QLineEdit *>(QStringLiteral("Edit_Period"))->text().toUtf8(),
        *loaded.period);
    QCOMPARE(
        Form_BuildSequence->findChild<QLineEdit *>(QStringLiteral("Edit_Repeat"))->text().toUtf8(),
        *loaded.repeat);
}

void VerifyResponsive()
{
    QTabBar *const tabs = Form_Base->TabControl;
    QWidget *const windows[] = {Form_PulseDesign, Form_BuildSequence};
    // Tab 2 shows the pulse window and tab 1 the sequence window, matching the order of the
    // windows above.
    const int tabIndexes[] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabIndexes[i]).center());
        QTRY_VERIFY(windows[i]->isVisible());
        // Only the clicked window shows; the other one is hidden.
        QVERIFY(!windows[1 - i]->isVisible());
    }
}
