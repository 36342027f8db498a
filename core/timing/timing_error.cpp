/*
 * Keeps the reason beside the message given to LuxoraError.
 */
#include "core/timing/timing_error.h"

TimingError::TimingError(Reason reason, const QString &message)
    : LuxoraError(message)
    , m_reason(reason)
{
}
