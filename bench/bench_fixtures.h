#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Texts as the device lists them, shared by the benchmarks and the listing measurement.

// A pulse of the given kind and duration, its samples drawn by the kind's generator.
QByteArray BenchPulseText(const QByteArray &name, int kind, int duration);

// An event that fires pulseName every 10 s, endlessly.
QByteArray BenchEventText(const QByteArray &name, const QByteArray &pulseName);

// The pulse names P01 .. Pnn.
QByteArray BenchPulseName(int number);

// What the device sends for a listing of pulseCount 200 ms pulses: one "#" text "%" frame
// each, then "#END%".
QByteArray BenchListingStream(int pulseCount);

// A device's store as the simulator keeps it: the event SEQ1 as event.eve and pulseCount pulses
// of 200 ms, of every kind in turn, as impuls/Pnn.imp. False when a file cannot be written.
bool FillBenchStore(const QString &folder, int pulseCount);
