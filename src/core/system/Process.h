#pragma once

#include "system/Seam.h"

#include <QString>
#include <QStringList>

// The seams to the process itself: starting another program, and ending this one.

// Starts a program that runs on after the tool has ended.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

    static ProcessStarter &system();
};

// Ends the process with an exit code, at once. Callers return right after the
// call, so that a replacement which records the code leaves them in a sane state.
class ProcessExit
{
public:
    virtual ~ProcessExit() = default;
    virtual void exit(int code) = 0;

    static ProcessExit &system();
};
