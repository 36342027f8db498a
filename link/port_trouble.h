#pragma once

#include <QString>

// Why a port is not the device, as far as the search knows.
struct PortTrouble
{
    enum Kind {
        // The system refused it for a reason of its own, told in detail.
        CannotOpen,
        // The user may not open it (on Linux: not in the dialout group).
        PermissionDenied,
        // Another program holds it.
        InUse,
        // It opened, but its CTS line is off: nothing is ready at the other end.
        CtsOff,
        // The probe was written and nothing has answered.
        NoAnswer,
    };
    Kind kind = CannotOpen;
    // The system's own words, when it gave any.
    QString detail;

    bool operator==(const PortTrouble &other) const
    {
        return kind == other.kind && detail == other.detail;
    }
};
