#pragma once

#include "system/Seam.h"

#include <QString>
#include <QStringList>

// Starts a program that runs on after the tool has ended.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

    static ProcessStarter &system();
};
