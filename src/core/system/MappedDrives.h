#pragma once

#include "system/DriveMap.h"
#include "system/Seam.h"

// The current user's mapped network drives, read once at start-up.
class MappedDrives
{
public:
    virtual ~MappedDrives() = default;
    virtual DriveMap read() = 0;

    static MappedDrives &system();
};
