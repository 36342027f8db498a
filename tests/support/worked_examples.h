#pragma once

#include <QByteArray>
#include <vector>

// The worked examples, byte for byte and value for value, written out here once so that every
// suite checks the code against the same literal figures.

// The 3 ms square TOP in red 255, green 128, blue 0 (maximum level 146): 17 lines, 169 bytes.
inline const QByteArray kWorkedPulseText =
    QByteArrayLiteral("<impulse>\r\nTOP.imp\r\n"
                      "<duration>\r\n3\r\n</duration>\r\n"
                      "<maxlevel>\r\n146\r\n</maxlevel>\r\n"
                      "<type>\r\nsquare\r\n</type>\r\n"
                      "<wave>\r\n255;128;000\r\n255;128;000\r\n255;128;000\r\n</wave>\r\n"
                      "</impulse>");

// The event SEQ1: from 18/02/2013 16:38:42 UTC, the pulse FLASH every 10 s, endless: 15 lines,
// 150 bytes.
inline const QByteArray kWorkedEventText = QByteArrayLiteral("<event>\r\n"
                                                             "SEQ1.eve\r\n"
                                                             "<start>\r\n"
                                                             "18/02/2013@16:38:42\r\n"
                                                             "</start>\r\n"
                                                             "<impulse>\r\n"
                                                             "FLASH.imp\r\n"
                                                             "</impulse>\r\n"
                                                             "<period>\r\n"
                                                             "10\r\n"
                                                             "</period>\r\n"
                                                             "<repeat>\r\n"
                                                             "0\r\n"
                                                             "</repeat>\r\n"
                                                             "</event>");

// The waveform table: the colour red 200, green 100, blue 50 (luminance 118) over 10 ms. Every
// point of each curve: its level and its colour.
struct WorkedPoint
{
    int level;
    int red;
    int green;
    int blue;
};
constexpr int kWorkedRed = 200;
constexpr int kWorkedGreen = 100;
constexpr int kWorkedBlue = 50;
constexpr int kWorkedLevel = 118;
constexpr int kWorkedDuration = 10;

inline const std::vector<WorkedPoint> kWorkedSquare(10, {118, 200, 100, 50});
inline const std::vector<WorkedPoint> kWorkedSinus {
    {0, 0, 0, 0},       {36, 61, 31, 15},    {69, 117, 58, 29},  {95, 161, 81, 40},
    {112, 190, 95, 47}, {118, 200, 100, 50}, {112, 190, 95, 47}, {95, 161, 81, 40},
    {69, 117, 58, 29},  {36, 61, 31, 15},    {0, 0, 0, 0}};
inline const std::vector<WorkedPoint> kWorkedTriangle {
    {0, 0, 0, 0},      {24, 41, 20, 10},    {47, 80, 40, 20},  {71, 120, 60, 30},
    {94, 159, 80, 40}, {118, 200, 100, 50}, {94, 159, 80, 40}, {71, 120, 60, 30},
    {47, 80, 40, 20},  {24, 41, 20, 10},    {0, 0, 0, 0}};
inline const std::vector<WorkedPoint> kWorkedRampUp {
    {1, 2, 1, 0},      {13, 22, 11, 6},   {25, 42, 21, 11},  {36, 61, 31, 15},  {48, 81, 41, 20},
    {60, 102, 51, 25}, {72, 122, 61, 31}, {84, 142, 71, 36}, {95, 161, 81, 40}, {107, 181, 91, 45}};
inline const std::vector<WorkedPoint> kWorkedRampDown {
    {119, 202, 101, 50}, {107, 181, 91, 45}, {95, 161, 81, 40}, {84, 142, 71, 36},
    {72, 122, 61, 31},   {60, 102, 51, 25},  {48, 81, 41, 20},  {36, 61, 31, 15},
    {25, 42, 21, 11},    {13, 22, 11, 6}};

// The table's column for a waveform kind (1 square ... 5 ramp down, as the generators number
// them); empty for any other.
inline const std::vector<WorkedPoint> &WorkedWave(int kind)
{
    static const std::vector<WorkedPoint> kNone;
    static const std::vector<WorkedPoint> *const kColumns[] = {
        &kNone, &kWorkedSquare, &kWorkedSinus, &kWorkedTriangle, &kWorkedRampUp, &kWorkedRampDown};
    return kind >= 1 && kind <= 5 ? *kColumns[kind] : kNone;
}
