#pragma once

#include "system/Seam.h"
#include "system/StartPlace.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The seams to the process itself: starting another program, and ending this one.

// Starts a program that runs on after the tool has ended, in the place given
// (the tool's own working folder and environment when it is empty).
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const StartPlace &place) = 0;
    bool startDetached(const QString &program, const QStringList &arguments)
    {
        return startDetached(program, arguments, StartPlace());
    }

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

// The tool's environment (but for the variables named in leftOut) with the
// place's changes made, names compared as the system compares them (regardless
// of letter case on Windows).
QProcessEnvironment startEnvironment(const QStringList &leftOut, const StartPlace &place);
