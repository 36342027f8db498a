#include "luxora_run.h"
#include "mnemonics.h"
#include "windows/new_pulse/new_pulse.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class NameDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void hasItsDesign();
    void enterAcceptsTheNameAndKeepsItForNextTime();
    void closeBoxGivesNoNameAndEmptiesTheField();
    void enterOnAnEmptyFieldGivesNoName();
    void ninthCharacterCannotBeTypedAndTheLimitIsSaid();
    void theButtonsDoWhatEnterAndEscapeDo_data();
    void theButtonsDoWhatEnterAndEscapeDo();
    void pasteKeepsTheLimitToo();

private:
    // Shows the dialog modally and lets answer act on it.
    static void showWith(const ModalAnswer &answer)
    {
        AnswerNextModal(answer);
        Form_NewPulse->exec();
    }
    static void type(QWidget *dialog, const QString &text)
    {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Edit_Name"));
        QTest::keyClicks(edit, text);
    }
    static void pressEnter(QWidget *dialog)
    {
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("Edit_Name")),
                        Qt::Key_Return);
    }
};

void NameDialogTest::hasItsDesign()
{
    LuxoraRun run;
    QCOMPARE(Form_NewPulse->pos(), QPoint(763, 679));
    QCOMPARE(Form_NewPulse->size(), QSize(204, 92));
    QCOMPARE(WithoutMnemonic(Form_NewPulse->Label_PulseName->text()), QStringLiteral("Name:"));
    QCOMPARE(Form_NewPulse->Label_PulseName->pos(), QPoint(16, 12));
    QCOMPARE(Form_NewPulse->Edit_Name->geometry(), QRect(60, 8, 108, 21));
    QCOMPARE(Form_NewPulse->Edit_Name->text(), QString());
    QVERIFY(!Form_NewPulse->NameAccepted);
    QCOMPARE(Form_NewPulse->EnteredName, QString());
    const Qt::WindowFlags flags = Form_NewPulse->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void NameDialogTest::enterAcceptsTheNameAndKeepsItForNextTime()
{
    LuxoraRun run;
    showWith([](QWidget *dialog) {
        type(dialog, QStringLiteral("TOP"));
        pressEnter(dialog);
    });
    QVERIFY(!Form_NewPulse->isVisible());
    QVERIFY(Form_NewPulse->NameAccepted);
    QCOMPARE(Form_NewPulse->EnteredName, QStringLiteral("TOP"));
    QString shown;
    showWith([&shown](QWidget *dialog) {
        shown = Form_NewPulse->Edit_Name->text();
        QVERIFY(!Form_NewPulse->NameAccepted);
        dialog->close();
    });
    QCOMPARE(shown, QStringLiteral("TOP"));
}

void NameDialogTest::closeBoxGivesNoNameAndEmptiesTheField()
{
    LuxoraRun run;
    Form_NewPulse->EnteredName = QStringLiteral("OLD");
    showWith([](QWidget *dialog) {
        type(dialog, QStringLiteral("TIP"));
        dialog->close();
    });
    QCOMPARE(Form_NewPulse->EnteredName, QString());
    QCOMPARE(Form_NewPulse->Edit_Name->text(), QString());
}

void NameDialogTest::enterOnAnEmptyFieldGivesNoName()
{
    LuxoraRun run;
    showWith([](QWidget *dialog) { pressEnter(dialog); });
    QVERIFY(Form_NewPulse->NameAccepted);
    QCOMPARE(Form_NewPulse->EnteredName, QString());
}

void NameDialogTest::ninthCharacterCannotBeTypedAndTheLimitIsSaid()
{
    LuxoraRun run;
    bool saidBefore = true;
    bool saidAtTheLimit = false;
    QString said;
    showWith([&](QWidget *dialog) {
        auto *limit = dialog->findChild<QLabel *>(QStringLiteral("Label_NameLimit"));
        type(dialog, QStringLiteral("ABCDEFG"));
        saidBefore = limit->isVisible();
        type(dialog, QStringLiteral("HI"));
        saidAtTheLimit = limit->isVisible();
        said = limit->text();
        pressEnter(dialog);
    });
    QCOMPARE(Form_NewPulse->EnteredName, QStringLiteral("ABCDEFGH"));
    QVERIFY(!saidBefore);
    QVERIFY(saidAtTheLimit);
    QCOMPARE(said, QStringLiteral("8 characters at most"));
}

void NameDialogTest::theButtonsDoWhatEnterAndEscapeDo_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << "TOP";
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "";
}

void NameDialogTest::theButtonsDoWhatEnterAndEscapeDo()
{
    QFETCH(int, button);
    QFETCH(QString, expected);
    LuxoraRun run;
    showWith([button](QWidget *dialog) {
        type(dialog, QStringLiteral("TOP"));
        auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("ButtonBox"));
        QTest::mouseClick(box->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);
    });
    QVERIFY(!Form_NewPulse->isVisible());
    QCOMPARE(Form_NewPulse->EnteredName, expected);
}

void NameDialogTest::pasteKeepsTheLimitToo()
{
    LuxoraRun run;
    Form_NewPulse->Edit_Name->clear();
    Form_NewPulse->Edit_Name->insert(QStringLiteral("ÉCLAIR-ROUGE"));
    QCOMPARE(Form_NewPulse->Edit_Name->text(), QStringLiteral("ÉCLAIR-R"));
}

QTEST_MAIN(NameDialogTest)
#include "tst_name_dialog.moc"
