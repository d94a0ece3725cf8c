#pragma once

class QWidget;

// When window is shown for the first time, shrinks it where it is larger than
// the available area of its screen (not below its minimum size), so that no
// part of it starts out of reach.
void fitToScreenOnFirstShow(QWidget *window);
