#pragma once

#include "core/base/errors.h"

// A recording that cannot be read or written; the message names the file and the problem.
class RecordingError : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};
