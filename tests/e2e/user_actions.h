#pragma once

#include "listing_texts.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// What the operator does with the mouse and the keyboard, and how he answers the modal
// dialogs that his actions open.

void Click(QWidget *button);
// Moves the selection of a drop-down list with the arrow keys, one entry at a time, as the
// operator does; each move runs the list's handler.
void Pick(QComboBox *list, int index);

// Clicks the colour lamp and picks this colour in the colour dialog.
void ChooseColor(const QColor &color);
// The next name dialog gets this name typed over its field, then Enter.
void AnswerNameDialog(const QString &name);
// The next question boxes get Yes; their texts are added to asked.
void AnswerYes(QStringList *asked, int questions = 1);
