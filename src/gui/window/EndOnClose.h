#pragma once

class QWidget;

// Closing the window ends the process at once with exit code 0, as OK and
// Cancel end it: hiding and then taking down tens of thousands of row widgets
// one by one would keep the process of a closed window alive for a second, and
// nothing is left to save when it closes.
void endProcessWhenClosed(QWidget *window);
