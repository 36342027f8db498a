/*
 * Builds the sequence builder as a top-level window with its hidden event list, its pulse list and
 * its comment label, and defines the global pointer, which stays null until one is assigned.
 */
#include "sequence/build_sequence.h"

#include <QComboBox>
#include <QLabel>

TForm_BuildSequence *Form_BuildSequence = nullptr;

TForm_BuildSequence::TForm_BuildSequence(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_BuildSequence"));
    setWindowTitle(QStringLiteral("LUXORA v1.1 - Build Sequence"));
    resize(846, 409);
    setMinimumWidth(500);
    ComboBox_FichiersEve = new QComboBox(this);
    ComboBox_FichiersEve->setObjectName(QStringLiteral("ComboBox_FichiersEve"));
    // Hidden from view but still filled, and the tests read its items after a listing.
    ComboBox_FichiersEve->hide();
    ComboBox_ImpulseFiles = new QComboBox(this);
    ComboBox_ImpulseFiles->setObjectName(QStringLiteral("ComboBox_ImpulseFiles"));
    // The label's idle text is exactly five spaces, the text the tests expect whenever nothing has
    // been told.
    Label_Comment = new QLabel(QStringLiteral("     "), this);
    Label_Comment->setObjectName(QStringLiteral("Label_Comment"));
}

void TForm_BuildSequence::ComboBox_FichiersEveChange()
{
}
