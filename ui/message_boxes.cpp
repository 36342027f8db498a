/*
 * Builds each message box on demand. The warning, information and question boxes run modally on
 * the stack and return when closed, while ShowNotice keeps one non-modal box per object name as a
 * direct child of parent.
 */
#include "ui/message_boxes.h"

#include <QMessageBox>

void ShowWarning(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void ShowInformation(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setInformativeText(detail);
    return box.exec() == QMessageBox::Yes;
}

void ShowNotice(QWidget *parent, const QString &name, const QString &caption, const QString &text)
{
    // Looks up an open notice by name; WA_DeleteOnClose removes it once closed, so the next call
    // makes a new one.
    auto *box = parent->findChild<QMessageBox *>(name, Qt::FindDirectChildrenOnly);
    if (box == nullptr) {
        box = new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
        box->setObjectName(name);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The text is set again for a reused box, which is then shown and raised so that a notice
    // hidden behind its window comes forward.
    box->setText(text);
    box->show();
    box->raise();
}
