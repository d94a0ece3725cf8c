#pragma once

#include "system/Seam.h"

#include <QString>

// The process's standard error, for what a run without a window has to tell.
class StandardError
{
public:
    virtual ~StandardError() = default;
    // Writes the text as it is (with its line feeds), and flushes.
    virtual void write(const QString &text) = 0;

    static StandardError &system();
};
