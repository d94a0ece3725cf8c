#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// When window is shown for the first time, grows it to its size hint and shrinks
// it where it is larger than the available area of its screen (not below its
// minimum size), so that it shows what it holds and no part starts out of reach.
void fitToScreenOnFirstShow(QWidget *window);

// Grows window to its size hint now, within the available area of its screen:
// rows added to a shown window make room for themselves as at the first show.
void growToFit(QWidget *window);

// Grows or shrinks window toward its size hint, within its screen, but never
// below the size it was given by other hands than these (the user's, the last
// run's): after a batch that shrank the list, the window follows.
void fitToContents(QWidget *window);

// The window's place with that size, not the one it grew to for the rows it
// held: what the next run starts from.
QRect geometryToRemember(const QWidget *window);

// Draws the focus from the window's first activation on, as after a Tab: a
// keyboard user sees at once where Enter and Space go. (The toolkit draws it
// only after the first Tab, and stops again at the first click.)
void showFocusFromTheStart(QWidget *window);

// What the window system adds around window (title bar, borders); before it
// has framed the window, room for them as the style draws them.
QMargins windowFrame(const QWidget *window);
