/*
 * Drives the windows as a person does, with mouse clicks and key presses on real widgets, and
 * answers modal dialogs through handlers queued with AnswerNextModal. A handler must be queued
 * before the click that opens its dialog, because the click does not return while the dialog is
 * open.
 */
#include "user_actions.h"
#include "pulse_window_controls.h"

#include "luxora_run.h"
#include "ui/flash_lamp.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each arrow key runs the list's change handler once. Moving from 0 to 3 gives three Down presses
// and three handler runs, never a direct jump.
void Pick(QComboBox *list, int index)
{
    // A list shorter than the test expects fails it, rather than taking keys for ever.
    QVERIFY2(index >= 0 && index < list->count(),
             qPrintable(QStringLiteral("%1 has %2 entries, not an entry %3")
                            .arg(list->objectName())
                            .arg(list->count())
                            .arg(index)));
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
}

// The handler is queued first because clicking the lamp opens the colour dialog modally.
void ChooseColor(const QColor &color)
{
    AnswerNextModal([color](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY2(dialog != nullptr, "the colour dialog should open");
        dialog->setCurrentColor(color);
        dialog->accept();
    });
    Click(PulseControl<FlashLamp>("uELED_FlashColor"));
}

void AnswerNameDialog(const QString &name)
{
    AnswerNextModal([name](QWidget *modal) {
        // The modal must be the name dialog itself; any other dialog fails the test.
        QCOMPARE(modal, static_cast<QWidget *>(Form_NewPulse));
        QLineEdit *const field = Form_NewPulse->Edit_Name;
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

// With zero or fewer questions, nothing is queued. Otherwise the answer for the next question is
// queued before Yes is clicked, because clicking Yes can open that question at once. Asking 2
// questions queues one handler, and it queues the second.
void AnswerYes(QStringList *asked, int questions)
{
    if (questions <= 0)
        return;
    AnswerNextModal([asked, questions](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box != nullptr, "a question box should open");
        *asked << box->text();
        // The next question opens once this one is closed.
        AnswerYes(asked, questions - 1);
        box->button(QMessageBox::Yes)->click();
    });
}
