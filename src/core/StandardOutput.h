#pragma once

#include "Seam.h"

#include <QString>

// The process's standard output, one line at a time.
class StandardOutput
{
public:
    virtual ~StandardOutput() = default;
    // Writes text and a line feed, and flushes.
    virtual void writeLine(const QString &text) = 0;

    static StandardOutput &system();
};
