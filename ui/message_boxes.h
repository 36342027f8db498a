#pragma once

#include <QString>

class QWidget;

// The program's kinds of message box: a warning with OK, and a question with Yes and No; and,
// for what the operator asked to be told, a notice with OK.
void ShowWarning(QWidget *parent, const QString &caption, const QString &text);
void ShowInformation(QWidget *parent, const QString &caption, const QString &text);
bool AskYesNo(QWidget *parent, const QString &caption, const QString &text);
