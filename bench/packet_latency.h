#pragma once

// Figure 5: from the last byte of a reply written on the master side of a pseudo-terminal to
// the serial component raising OnPacket for it.
void MeasurePacketLatency(int packets);
