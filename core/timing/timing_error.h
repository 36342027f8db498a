#pragma once

#include "core/base/errors.h"

// Why no fit can be made; the message names the reason for the operator.
class TimingError : public LuxoraError
{
public:
    enum class Reason {
        TooFewFrames,
        NoFlash,
        NoTimeReference,
        NoFiringNear,
        NotFixed,
        Ambiguous,
        Saturated,
        FrameRate
    };
    TimingError(Reason reason, const QString &message);
    [[nodiscard]] Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};
