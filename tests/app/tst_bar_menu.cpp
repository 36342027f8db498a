// The bar's menu: opened by Alt+M, it holds every action of the context menus; F1 shows the
// manual from any window, without a network.
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "ui/flash_lamp.h"
#include "windows/pulse_design/pulse_design.h"

#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {
// Collects depth first, going into every submenu, so an action nested at any level counts as in
// the menu.
QList<QAction *> everyAction(const QMenu *menu)
{
    QList<QAction *> actions;
    for (QAction *action : menu->actions()) {
        actions << action;
        if (action->menu() != nullptr)
            actions << everyAction(action->menu());
    }
    return actions;
}
} // namespace

class BarMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void altMOpensTheMenu();
    void everyContextMenuActionIsInTheMenu();
    void f1ShowsTheManual();
    void everyPictureButtonAndStateWordSaysWhatItIs_data();
    void everyPictureButtonAndStateWordSaysWhatItIs();
};

void BarMenuTest::altMOpensTheMenu()
{
    // Each test builds its own LuxoraRun before touching the global windows.
    LuxoraRun run;
    Form_Base->show();
    Form_Base->activateWindow();
    // Alt+M is only handled once the bar is the active window, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(Form_Base));
    auto *menu = Form_Base->findChild<QMenu *>(QStringLiteral("Menu_Bar"));
    QVERIFY(menu);
    // The menu runs its own loop: looked at, then closed, from inside it.
    bool shown = false;
    QTimer::singleShot(0, menu, [&] {
        QTRY_VERIFY(menu->isVisible());
        shown = true;
        // Without this close, the key click below would never return and the test would hang.
        menu->close();
    });
    QTest::keyClick(Form_Base, Qt::Key_M, Qt::AltModifier);
    QTRY_VERIFY(shown);
}

void BarMenuTest::everyContextMenuActionIsInTheMenu()
{
    LuxoraRun run;
    const QList<QAction *> inMenu =
        everyAction(Form_Base->findChild<QMenu *>(QStringLiteral("Menu_Bar")));
    // The context menus are the actions attached to the pulse window and the communication panel.
    // Requiring more than four keeps an empty list from passing without checking anything.
    QList<QAction *> contextual = Form_PulseDesign->actions() + Form_Base->Panel_Comm->actions();
    QVERIFY(contextual.size() > 4);
    for (QAction *action : contextual) {
        // Separators are not required in the bar's menu; every other context action is.
        if (!action->isSeparator())
            QVERIFY2(inMenu.contains(action), qPrintable(action->text()));
    }
    QStringList names;
    for (QAction *action : inMenu)
        names << action->objectName();
    // Actions that exist only in the bar's menu are checked by object name.
    for (const char *name : {"Action_Quit", "Action_SearchAgain", "Action_TestFlash",
                             "Action_LogFolder", "Action_Manual", "Action_About"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
}

void BarMenuTest::f1ShowsTheManual()
{
    LuxoraRun run;
    Form_Base->show();
    Form_PulseDesign->show();
    Form_PulseDesign->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form_PulseDesign));
    QTest::keyClick(Form_PulseDesign, Qt::Key_F1);
    // F1 goes to the pulse window, but the manual is looked up as a child of the bar, whichever
    // window asked for it.
    auto *manual = Form_Base->findChild<QDialog *>(QStringLiteral("Form_Manual"));
    QVERIFY(manual && manual->isVisible());
    const QString text =
        manual->findChild<QTextBrowser *>(QStringLiteral("TextBrowser_Manual"))->toPlainText();
    // The manual's text is printed in full when it lacks the expected setup line.
    QVERIFY2(text.contains(QLatin1String("sudo usermod -aG dialout $USER")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Ctrl+PgUp")));
}

void BarMenuTest::everyPictureButtonAndStateWordSaysWhatItIs_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("bar") << "Form_Base";
    QTest::newRow("pulse window") << "Form_PulseDesign";
    QTest::newRow("sequence window") << "Form_BuildSequence";
}

void BarMenuTest::everyPictureButtonAndStateWordSaysWhatItIs()
{
    QFETCH(QString, window);
    LuxoraRun run;
    // The bar row uses the global window itself; the other rows find their window among the bar's
    // children by object name.
    QWidget *const shown = window == QLatin1String("Form_Base")
        ? static_cast<QWidget *>(Form_Base)
        : Form_Base->findChild<QWidget *>(window);
    QVERIFY(shown);
    QStringList silent;
    // A button with a picture and no caption says nothing until its tooltip does.
    for (const QToolButton *button : shown->findChildren<QToolButton *>()) {
        // A button with a picture, no caption and no tooltip has nothing to say what it does.
        if (!button->icon().isNull() && button->text().isEmpty() && button->toolTip().isEmpty())
            silent << button->objectName();
    }
    if (window == QLatin1String("Form_Base")) {
        // On the bar, these state words, pictures and the menu button need tooltips whatever kind
        // of control they are.
        for (const char *name : {"Label_ConnexionUSB", "Image_USB", "Label_GPSStatus1",
                                 "Image_LogoGPS", "ToolButton_Menu"}) {
            const auto *control = shown->findChild<QWidget *>(QLatin1String(name));
            if (control->toolTip().isEmpty())
                silent << control->objectName();
        }
    }
    // The flash lamp is not a tool button, so it is checked by name on its own.
    if (window == QLatin1String("Form_PulseDesign")
        && PulseControl<FlashLamp>("uELED_FlashColor")->toolTip().isEmpty())
        silent << QStringLiteral("uELED_FlashColor");
    // On failure, every control without a tooltip is named.
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1Char(' '))));
}

QTEST_MAIN(BarMenuTest)
#include "tst_bar_menu.moc"
