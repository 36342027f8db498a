#pragma once

#include <QString>

class QWidget;

// The program's kinds of message box: a warning with OK, and a question with Yes and No; and,
// for what the operator asked to be told, a notice with OK.
void ShowWarning(QWidget *parent, const QString &caption, const QString &text);
void ShowInformation(QWidget *parent, const QString &caption, const QString &text);
// Every question asks before something is lost: No is the default, so Enter or Escape loses
// nothing. detail, when given, names what the question is about.
[[nodiscard]] bool AskYesNo(QWidget *parent, const QString &caption, const QString &text,
                            const QString &detail = {});

// A notice that holds up nothing: shown without a modal loop, so that the device link goes on
// while it is up. One per name: a second notice of the same name replaces the text of the
// first, still open.
void ShowNotice(QWidget *parent, const QString &name, const QString &caption, const QString &text);
