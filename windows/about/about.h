#pragma once

#include <QWidget>

class QLabel;

// The About window: the logo and the version line.
class TForm_About : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_About(QWidget *parent = nullptr);

    QLabel *Image_Logo;
    QLabel *Label_Vantel;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

extern TForm_About *Form_About;
