/*
 * Goes through descriptors 0, 1 and 2 in order with fcntl and opens /dev/null for each that fails
 * with EBADF; going upwards keeps every lower descriptor occupied.
 */
#include "shared/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void OpenClosedStandardStreams()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open gives the lowest free descriptor: this one.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened != descriptor && opened >= 0)
            ::close(opened);
    }
}
