#pragma once

#include "luxora_run.h"
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

// Answers the file dialogs of a test without showing them, in turn; with no answer left, a
// dialog is cancelled. What each dialog was set up to ask is kept.
class FileDialogAnswers
{
public:
    struct Asked
    {
        QString caption;
        QFileDialog::FileMode mode;
        QFileDialog::AcceptMode accept;
        QString suffix;
        // The file or folder the dialog proposes, before the operator chooses.
        QString proposed;
    };

    explicit FileDialogAnswers(const QStringList &answers = {})
        : m_answers(answers)
    {
        SetFileDialogHook([this](const QFileDialog &dialog) {
            asked << Asked {dialog.windowTitle(), dialog.fileMode(), dialog.acceptMode(),
                            dialog.defaultSuffix(), dialog.selectedFiles().value(0)};
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
    }
    ~FileDialogAnswers() { SetFileDialogHook({}); }
    FileDialogAnswers(const FileDialogAnswers &) = delete;
    FileDialogAnswers &operator=(const FileDialogAnswers &) = delete;

    QList<Asked> asked;

private:
    QStringList m_answers;
};

// A message box closed with OK; its icon and text are kept.
struct Told
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
};

inline ModalAnswer CloseMessage(Told *told)
{
    return [told](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box != nullptr, "no message box");
        told->icon = box->icon();
        told->text = box->text();
        box->accept();
    };
}

// The next message box that opens is closed with OK, whatever other modal dialog (a progress
// dialog) is up meanwhile.
inline void AnswerNextMessage(Told *told)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, told] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            CloseMessage(told)(box);
        }
    });
    timer->start();
}

// The object names of what the context menu of the widget offers, the menu opened by a right
// click and closed again.
inline QStringList ContextMenuOffers(QWidget *widget)
{
    QStringList offered;
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &offered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        for (const QAction *action : menu->actions())
            offered << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        menu->close();
    });
    timer->start();
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
    return offered;
}
