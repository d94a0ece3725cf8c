#pragma once

#include "system/Seam.h"

// Ends the process with an exit code, at once. Callers return right after the
// call, so that a replacement which records the code leaves them in a sane state.
class ProcessExit
{
public:
    virtual ~ProcessExit() = default;
    virtual void exit(int code) = 0;

    static ProcessExit &system();
};
