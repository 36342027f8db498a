// The name cut from any text is a piece of that text, and a name composed into a pulse text
// comes back whole.
#include "core/pulse/pulse_text.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const QByteArray name = PulseNameFromText(text);
    if (!text.contains(name))
        abort();
    if (text.contains('\r') || text.contains('\n') || text.contains('<') || text.size() > 64)
        return 0;
    const QByteArray composed = ComposePulseText(text, "0", "0", kNoWave, 0, {});
    if (PulseNameFromText(composed) != text)
        abort();
    return 0;
}
