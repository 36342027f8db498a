#pragma once

#include <QString>

struct SequenceReadout;

// The read-out's colours, as HTML colour names: as designed for a white page unless the window
// gives others (a dark theme, night vision).
struct ReadoutColours
{
    QString title = QStringLiteral("#1f4e79");
    QString text = QStringLiteral("#000000");
    QString warning = QStringLiteral("#b34700");
    QString fine = QStringLiteral("#008000");
};

// The read-out as rich text: a titled block per section, one paragraph per line with its label,
// the part before its first ": ", in bold; the warnings, sentences without labels, in a colour
// of their own.
QString ReadoutHtml(const SequenceReadout &readout, const ReadoutColours &colours = {});
