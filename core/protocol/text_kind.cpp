#include "core/protocol/text_kind.h"

#include "core/base/text_helpers.h"
#include "core/protocol/text_tags.h"

namespace {
// The last position at which a text's own opening tag is looked for.
constexpr qsizetype kLeadingTagEnd = 9;
} // namespace

bool IsPulseLine(const QByteArray &line)
{
    const qsizetype impulse = Position(kImpulseTag.open, line);
    return impulse >= 1 && impulse <= kLeadingTagEnd;
}

bool IsEventLine(const QByteArray &line)
{
    const qsizetype event = Position(kEventTag.open, line);
    return Position(kImpulseTag.open, line) > kLeadingTagEnd && event >= 1
        && event <= kLeadingTagEnd;
}
