#pragma once

#include "Seam.h"

class QMessageBox;

// Runs a prepared modal message box and answers with the button that closed it
// (a QMessageBox::StandardButton).
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual int exec(QMessageBox &box) = 0;

    static MessageBoxes &system();
};
