/*
 * Places windows by plain rectangle arithmetic. fitBar clamps the bar into the area. childFits and
 * childBeside measure the room below and above the bar, and both go through topBelow, so a child
 * below the bar starts kChildOffset or the bar's height below its top, whichever is larger.
 */
#include "app/window_placement.h"

#include <QtGlobal>

namespace WindowPlacement {
namespace {
// Where a window from..from+size-1 starts once kept inside first..first+room-1; the start of
// the room when it is the larger.
int keptInside(int from, int size, int first, int room)
{
    // For example, from 900 with size 200 in room 0..999 gives min(900, 800) = 800; with size 1200
    // it gives max(0, -200) = 0.
    return qMax(first, qMin(from, first + room - size));
}

int topBelow(const QRect &bar)
{
    return bar.top() + qMax(kChildOffset, bar.height());
}

int roomBelow(const QRect &bar, const QRect &area)
{
    // The +1 is needed because QRect's bottom() is inclusive.
    return area.bottom() + 1 - topBelow(bar);
}

int roomAbove(const QRect &bar, const QRect &area)
{
    return bar.top() - area.top();
}
} // namespace

QRect fitBar(const QRect &bar, int minimumWidth, int childHeight, const QRect &area)
{
    const int width = bar.width() > area.width() ? qMax(minimumWidth, area.width()) : bar.width();
    const int reach = qMax(kChildOffset, bar.height()) + childHeight;
    const int left = keptInside(bar.left(), width, area.left(), area.width());
    // The bar is clamped as if it were reach high, so a child of childHeight placed below it stays
    // inside the area.
    const int top = keptInside(bar.top(), qMax(reach, bar.height()), area.top(), area.height());
    return {left, top, width, bar.height()};
}

bool childFits(const QRect &bar, int childHeight, const QRect &area)
{
    return childHeight <= roomBelow(bar, area) || childHeight <= roomAbove(bar, area);
}

QRect childBeside(const QRect &bar, const QSize &child, int minimumHeight, const QRect &area)
{
    // The qMax with 1 keeps the width positive when the area is empty.
    const int width = qMin(child.width(), qMax(area.width(), 1));
    const int left = keptInside(bar.left(), width, area.left(), area.width());
    const int below = roomBelow(bar, area);
    const int above = roomAbove(bar, area);
    if (child.height() <= below)
        return {left, topBelow(bar), width, child.height()};
    if (child.height() <= above)
        return {left, bar.top() - child.height(), width, child.height()};
    // When neither side fits, the larger room wins, with ties going below, and the height never
    // drops under minimumHeight.
    if (below >= above)
        return {left, topBelow(bar), width, qMax(minimumHeight, below)};
    const int height = qMax(minimumHeight, above);
    return {left, bar.top() - height, width, height};
}

} // namespace WindowPlacement
