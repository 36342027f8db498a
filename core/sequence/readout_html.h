#pragma once

#include <QString>

struct SequenceReadout;

// The read-out as rich text: a titled block per section, one paragraph per line with the part
// before its first ": " in bold, and the warnings in a colour of their own.
QString ReadoutHtml(const SequenceReadout &readout);
