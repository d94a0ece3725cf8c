#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window may stand on the screens. Geometries are of the window's
// contents, as the toolkit sets them; frame is what the window system adds
// around them (title bar, borders), which must fit on the screen too.

// The contents' geometry for a window at geometry that would like to be wanted
// large: at least as large as it is and as wanted, as far as the available area
// takes it with its frame, never below minimum; moved in where its frame would
// stand out of the area.
QRect fitFrameInside(const QRect &geometry, const QSize &wanted, const QSize &minimum,
                     const QMargins &frame, const QRect &available);

// Whether a window at geometry, with its frame, lies wholly inside one of the
// available areas (of the screens there are now).
bool fitsOnAScreen(const QRect &geometry, const QMargins &frame, const QList<QRect> &available);
