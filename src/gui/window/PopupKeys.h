#pragma once

class QWidget;

// Keeps the keys of an open list (a combo box's, a menu) to that list. A combo
// box's list takes Enter, Return and Escape while their shortcut check runs and
// closes there, so the key press itself then reaches the box, and from it the
// window, which would press OK or Cancel: that press is dropped. Space in an
// open combo box list picks the highlighted item, as Enter does.
void keepKeysInOpenLists(QWidget *window);
