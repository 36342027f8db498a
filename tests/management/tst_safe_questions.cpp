// A key on a question loses nothing: No is the default; Delete names the pulse.
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "windows/pulse_design/pulse_design.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// QTest runs the private slot once for each row that its _data twin supplies.
class SafeQuestionsTest : public QObject
{
    Q_OBJECT
private slots:
    void aKeyOnTheDeleteQuestionLosesNothing_data();
    void aKeyOnTheDeleteQuestionLosesNothing();
};

void SafeQuestionsTest::aKeyOnTheDeleteQuestionLosesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Space on the focused button") << int(Qt::Key_Space);
}

void SafeQuestionsTest::aKeyOnTheDeleteQuestionLosesNothing()
{
    QFETCH(int, key);
    LuxoraRun run;
    run.connectDevice();
    // An event and a pulse are both named TIP, so the question's detail shows which kind of item
    // the Delete button would remove.
    run.list({EventText("TIP"), PulseText("TOP"), PulseText("TIP")});
    // Drains what the listing wrote, so the final check sees only the bytes that the question
    // itself causes.
    run.takeWritten();
    const int lines = run.store().LineCount();

    QString detail;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    AnswerNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        detail = box->informativeText();
        byDefault = box->standardButton(box->defaultButton());
        // The key goes where a real press would go. Space presses the focused button, so No must
        // hold the focus as well as be the default. With nothing focused, the box gets the key.
        QWidget *const focused = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(focused, Qt::Key(key));
    });
    PulseControl<QToolButton>("SpeedButton_Delete")->click();

    QCOMPARE(byDefault, QMessageBox::No);
    // The pulse selected after the listing is its second.
    QCOMPARE(detail, QStringLiteral("Pulse: TIP"));
    // The line count is unchanged and no bytes went to the device, so the pulse survived the
    // question.
    QCOMPARE(run.store().LineCount(), lines);
    QCOMPARE(run.takeWritten(), QByteArray());
}

QTEST_MAIN(SafeQuestionsTest)
#include "tst_safe_questions.moc"
