#include "ScreenPlace.h"

QRect fitFrameInside(const QRect &geometry, const QSize &wanted, const QSize &minimum,
                     const QMargins &frame, const QRect &available)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = geometry.size()
                           .expandedTo(wanted)
                           .boundedTo(available.size() - frameSize)
                           .expandedTo(minimum);
    QRect outer(geometry.topLeft() - QPoint(frame.left(), frame.top()), size + frameSize);
    // Right and bottom first: where the window is larger than the area, its
    // title bar stays in reach.
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

bool fitsOnAScreen(const QRect &geometry, const QMargins &frame, const QList<QRect> &available)
{
    const QRect outer = geometry.marginsAdded(frame);
    for (const QRect &area : available) {
        if (area.contains(outer))
            return true;
    }
    return false;
}
