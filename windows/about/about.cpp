/*
 * Builds the About window: a logo picture above a centred version line, under window flags that
 * ask for a title bar without a close box. The constructor creates both labels. resizeEvent lays
 * them out again at each size: the logo over all but a bottom strip, and the version line centred
 * in that strip.
 */
#include "windows/about/about.h"

#include "ui/window_style.h"

#include <QIcon>
#include <QLabel>

TForm_About *Form_About = nullptr;

namespace {
// Height in pixels kept free below the logo for the version line.
constexpr int kBottomStrip = 32;
}

TForm_About::TForm_About(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(tr("LUXORA v1.1 - About..."));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    FillWithBase(this);
    resize(762, 445);
    setMinimumSize(500, 330);

    Image_Logo = new QLabel(this);
    Image_Logo->setObjectName(QStringLiteral("Image_Logo"));
    Image_Logo->setAlignment(Qt::AlignCenter);
    Image_Logo->setPixmap(QIcon(QStringLiteral(":/pictures/about_logo.svg")).pixmap(460, 380));

    // The maker's signature, as it stands in every language.
    Label_Vantel = new QLabel(QStringLiteral("v1.1 - VANTEL - Mars 2013"), this);
    Label_Vantel->setObjectName(QStringLiteral("Label_Vantel"));
    Label_Vantel->setFont(Arial(16, true));
    Label_Vantel->setAlignment(Qt::AlignCenter);
    SetTextColor(Label_Vantel, Qt::black);
    Label_Vantel->adjustSize();
}

void TForm_About::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the designed 762x445 the logo gets 762x413. Its alignment keeps the picture centred as
    // the area grows.
    Image_Logo->setGeometry(0, 0, width(), height() - kBottomStrip);
    // Centred across the width, with its bottom 4 pixels above the window's edge. Its size comes
    // from adjustSize in the constructor.
    Label_Vantel->move((width() - Label_Vantel->width()) / 2,
                       height() - 4 - Label_Vantel->height());
}
