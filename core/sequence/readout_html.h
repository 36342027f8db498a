#pragma once

#include <QString>

struct SequenceReadout;

// The read-out as rich text: a titled block per section, one paragraph per line with its label,
// the part before its first ": ", in bold; the warnings, sentences without labels, in a colour
// of their own.
QString ReadoutHtml(const SequenceReadout &readout);
