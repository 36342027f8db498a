#pragma once

#include <optional>

// The settings of a terminal line as its driver holds them.
struct LineSettings
{
    unsigned outputSpeed = 0;
    unsigned inputSpeed = 0;
    int dataBits = 0;
    bool parity = false;
    int stopBits = 0;
    bool hardwareFlowControl = false;
    bool softwareFlowControl = false;
};

// Read through any descriptor of the line: on the master side of a pseudo-terminal these are
// the settings the slave was opened with. Nothing when they cannot be read.
std::optional<LineSettings> ReadLineSettings(int descriptor);
