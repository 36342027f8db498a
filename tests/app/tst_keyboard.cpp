// The keyboard alone: tabs chosen from any window, the lamp opened, the fields' own commands,
// a closed tab window brought back by its tab.
#include "luxora_run.h"
#include "ui/flash_lamp.h"
#include "windows/about/about.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace {
// Maps a tab index to the window that tab shows: 0 About, 1 the sequence builder, 2 the pulse
// design, 3 the timing window. The index must be 0 to 3, as in every data row.
QWidget *tabWindow(int index)
{
    // The array is built again on each call, so the timing window is looked up by object name
    // under Form_Base each time. The result is null if no such child exists.
    QWidget *const windows[] = {Form_About, Form_BuildSequence, Form_PulseDesign,
                                Form_Base->findChild<QWidget *>(QStringLiteral("Form_Timing"))};
    return windows[index];
}
} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void keysChooseTheTabFromAnyWindow_data();
    void keysChooseTheTabFromAnyWindow();
    void theLampOpensOnSpaceOrEnter_data();
    void theLampOpensOnSpaceOrEnter();
    void periodTakesTheFieldCommands();
    void aClosedTabWindowComesBackFromItsTab();
};

void KeyboardTest::keysChooseTheTabFromAnyWindow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    // Each row gives the start tab, the key, the modifiers as an int, and the tab expected. For
    // example, Alt+2 from tab 0 chooses tab 1.
    QTest::newRow("Alt+2") << 0 << int(Qt::Key_2) << int(Qt::AltModifier) << 1;
    QTest::newRow("Alt+4") << 1 << int(Qt::Key_4) << int(Qt::AltModifier) << 3;
    QTest::newRow("Alt+1") << 2 << int(Qt::Key_1) << int(Qt::AltModifier) << 0;
    QTest::newRow("Ctrl+Tab") << 1 << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 2;
    // With four tabs, Ctrl+Tab from the last tab, 3, wraps to 0. Ctrl+PgUp from tab 0 wraps the
    // other way, to 3.
    QTest::newRow("Ctrl+Tab wraps") << 3 << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 0;
    // Shift+Tab reaches a widget as Key_Backtab, so the row sends Backtab with Shift held. It
    // steps back from 2 to 1.
    QTest::newRow("Ctrl+Shift+Tab")
        << 2 << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1;
    QTest::newRow("Ctrl+PgDown") << 2 << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 3;
    QTest::newRow("Ctrl+PgUp wraps") << 0 << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 3;
}

void KeyboardTest::keysChooseTheTabFromAnyWindow()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    LuxoraRun run;
    Form_Base->show();
    Form_Base->FormActivate();
    Form_Base->TabControl->setCurrentIndex(from);
    QWidget *const start = tabWindow(from);
    // The keys start in the tab's own window, not in Form_Base, so the shortcut is shown to work
    // from that window. The row fails if the window never becomes active.
    start->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(start));

    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The tab index is checked at once. Only the activation of the chosen window is waited for
    // below.
    QCOMPARE(Form_Base->TabControl->currentIndex(), expected);
    QWidget *const chosen = tabWindow(expected);
    QVERIFY(chosen->isVisible());
    // The keyboard goes with it.
    QTRY_COMPARE(QApplication::activeWindow(), chosen);
}

void KeyboardTest::theLampOpensOnSpaceOrEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("opened");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    // The opened column is how many times mouseReleased is expected: once for Space, Return or
    // keypad Enter, and never for a letter.
    QTest::newRow("a letter does nothing") << int(Qt::Key_A) << 0;
}

void KeyboardTest::theLampOpensOnSpaceOrEnter()
{
    QFETCH(int, key);
    QFETCH(int, opened);
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *lamp = new FlashLamp(&window);
    lamp->move(0, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The field is created first, so one Tab moves focus from it to the lamp.
    field->setFocus();
    // Reached with Tab, as every control is.
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_VERIFY(lamp->hasFocus());
    // The spy starts after the lamp has focus, so only the key under test is counted.
    QSignalSpy spy(lamp, &FlashLamp::mouseReleased);
    QTest::keyClick(lamp, Qt::Key(key));
    QCOMPARE(spy.count(), opened);
}

void KeyboardTest::periodTakesTheFieldCommands()
{
    LuxoraRun run;
    Form_BuildSequence->show();
    QLineEdit *const period =
        Form_BuildSequence->findChild<QLineEdit *>(QStringLiteral("Edit_Period"));
    QVERIFY(period);
    period->setText(QStringLiteral("12"));
    QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(period->selectedText(), QStringLiteral("12"));
    QTest::keyClick(period, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12"));
    // End drops the selection that Ctrl+A made. Without it the paste would replace "12" rather
    // than append to it, leaving "12".
    QTest::keyClick(period, Qt::Key_End);
    QTest::keyClick(period, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(period->text(), QStringLiteral("1212"));
}

void KeyboardTest::aClosedTabWindowComesBackFromItsTab()
{
    LuxoraRun run;
    Form_Base->show();
    Form_Base->FormActivate();
    Form_Base->TabControl->setCurrentIndex(3);
    QWidget *const timing = tabWindow(3);
    QVERIFY(timing->isVisible());
    timing->close();
    QVERIFY(!timing->isVisible());
    // Tab 3 is already the current tab, so the click does not change the index. The timing window
    // must still come back.
    QTest::mouseClick(Form_Base->TabControl, Qt::LeftButton, {},
                      Form_Base->TabControl->tabRect(3).center());
    QVERIFY(timing->isVisible());
}

// QTEST_MAIN creates the QApplication that the windows and the clipboard need. The moc include
// follows because KeyboardTest is declared in this .cpp.
QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
