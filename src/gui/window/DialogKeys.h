#pragma once

#include <functional>

class QPushButton;
class QWidget;

// Enter presses OK and Escape Cancel wherever the focus is, as in a dialog, but
// only for keys that no widget took: an open list (a combo box's, a menu) keeps
// its Enter and Escape (see keepKeysInOpenLists), so they never hand over or
// quit by surprise. Enter on a focused button (not a switch) presses it, as
// Space does. okApplies says whether Enter may press OK now (the page that
// shows it is showing). Installs itself on the window, whose child it becomes.
void installDialogKeys(QWidget *window, QPushButton *ok, QPushButton *cancel,
                       std::function<bool()> okApplies);
