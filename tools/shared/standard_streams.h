#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that a file, a pipe or a
// device opened later never takes the place of standard input, output or error.
void OpenClosedStandardStreams();
