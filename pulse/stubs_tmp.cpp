// Temporary stubs so the tree builds while the real code is written.
#include "pulse/pulse_text.h"
int Luminance(int, int, int) { return 0; }
std::vector<ChartPoint> GenerateWave(int, int, int, int, int, int, ColorValue) { return {}; }
DrawnWave DrawWavePoints(int, int, int, const SampleArray &, const SampleArray &, const SampleArray &) { return {}; }
QByteArray TypeWord(int) { return {}; }
QByteArray ComposePulseText(const QByteArray &, const QByteArray &, const QByteArray &, int, ColorValue, const std::vector<ColorValue> &) { return {}; }
void ParsePulseText(const QByteArray &, PulseReading &) {}
QByteArray PulseNameFromText(const QByteArray &) { return {}; }
