#include "line_settings.h"

// termios2 carries speeds that have no B constant, such as 56000; its header cannot be mixed
// with <termios.h>, hence this file of its own.
#include <asm/termbits.h>
#include <sys/ioctl.h>

std::optional<LineSettings> ReadLineSettings(int descriptor)
{
    termios2 line {};
    if (ioctl(descriptor, TCGETS2, &line) != 0)
        return std::nullopt;
    LineSettings settings;
    settings.outputSpeed = line.c_ospeed;
    settings.inputSpeed = line.c_ispeed;
    switch (line.c_cflag & CSIZE) {
    case CS5:
        settings.dataBits = 5;
        break;
    case CS6:
        settings.dataBits = 6;
        break;
    case CS7:
        settings.dataBits = 7;
        break;
    default:
        settings.dataBits = 8;
    }
    settings.parity = line.c_cflag & PARENB;
    settings.stopBits = line.c_cflag & CSTOPB ? 2 : 1;
    settings.hardwareFlowControl = line.c_cflag & CRTSCTS;
    settings.softwareFlowControl = line.c_iflag & (IXON | IXOFF);
    return settings;
}
