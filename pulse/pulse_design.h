/*
 * Declares the pulse design window, its two public controls, its change handler and the global
 * pointer to it.
 */
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The pulse design window.
class TForm_PulseDesign : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_PulseDesign(QWidget *parent = nullptr);

    QComboBox *ComboBox_FichiersImp;
    QLabel *Label_Comment;

    void ComboBox_FichiersImpChange(QObject *sender);
};

extern TForm_PulseDesign *Form_PulseDesign;
