#pragma once

#include <QString>

class QWidget;

// The program's two kinds of message box: a warning with OK, and a question with Yes and No.
void ShowWarning(QWidget *parent, const QString &caption, const QString &text);
bool AskYesNo(QWidget *parent, const QString &caption, const QString &text);
