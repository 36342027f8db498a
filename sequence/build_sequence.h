#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The sequence builder window.
class TForm_BuildSequence : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_BuildSequence(QWidget *parent = nullptr);

    QComboBox *ComboBox_FichiersEve;
    QComboBox *ComboBox_ImpulseFiles;
    QLabel *Label_Comment;

    void ComboBox_FichiersEveChange();
};

extern TForm_BuildSequence *Form_BuildSequence;
