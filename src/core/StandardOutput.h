#pragma once

#include "Seam.h"

#include <QString>

#include <cstdio>
#include <memory>

// The process's standard output, one line at a time.
class StandardOutput
{
public:
    virtual ~StandardOutput() = default;
    // Writes text and a line feed, and flushes. A line that does not get out
    // whole (a full disk, a closed stream) shows in error().
    virtual void writeLine(const QString &text) = 0;
    // Why the first line that failed could not be written, in the system's
    // words; empty while every line went out.
    virtual QString error() const { return QString(); }

    static StandardOutput &system();
    // The same on another open C stream, in the system's 8-bit encoding.
    static std::unique_ptr<StandardOutput> onStream(std::FILE *stream);
};
