/*
 * Scans the name once for separators and "..", then byte by byte for control characters; bytes are
 * read as unsigned, so those above 0x7F pass.
 */
#include "devsim/safe_names.h"

bool IsSafeFileName(const QByteArray &name)
{
    if (name.isEmpty() || name.contains("..") || name.contains('/') || name.contains('\\'))
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}
