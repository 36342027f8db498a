#pragma once

#include <QtGlobal>
#include <chrono>

// The device's serial line, for the port, the link, the simulator and the benchmarks alike:
// 56000 bit/s, 8 data bits, no parity, one stop bit, no flow control.
inline constexpr int kLineBitsPerSecond = 56000;
inline constexpr int kLineDataBits = 8;
// A start and a stop bit around each byte's eight.
inline constexpr int kBitsPerByte = 10;
inline constexpr int kLineBytesPerSecond = kLineBitsPerSecond / kBitsPerByte;

// How long the bytes take on the line, rounded up: they cannot have arrived any sooner.
[[nodiscard]] std::chrono::microseconds WireTime(qsizetype bytes);
