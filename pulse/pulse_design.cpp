/*
 * Builds the pulse design window as a top-level window with its pulse file list and comment label,
 * and defines the global pointer, which stays null until one is assigned.
 */
#include "pulse/pulse_design.h"

#include <QComboBox>
#include <QLabel>

TForm_PulseDesign *Form_PulseDesign = nullptr;

TForm_PulseDesign::TForm_PulseDesign(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_PulseDesign"));
    setWindowTitle(QStringLiteral("LUXORA v1.1 - Pulse Design"));
    resize(845, 491);
    setMinimumWidth(500);
    ComboBox_FichiersImp = new QComboBox(this);
    ComboBox_FichiersImp->setObjectName(QStringLiteral("ComboBox_FichiersImp"));
    // The label's idle text is exactly seven spaces, and the tests compare against that text.
    Label_Comment = new QLabel(QStringLiteral("       "), this);
    Label_Comment->setObjectName(QStringLiteral("Label_Comment"));
}

void TForm_PulseDesign::ComboBox_FichiersImpChange(QObject *)
{
}
