#pragma once

#include <QDialog>

// The name dialog of New and Rename.
class TForm_NewPulse : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_NewPulse(QWidget *parent = nullptr);
};

extern TForm_NewPulse *Form_NewPulse;
