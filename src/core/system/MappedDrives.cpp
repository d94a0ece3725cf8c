#include "MappedDrives.h"

#include "system/Platform.h"

namespace {
class SystemMappedDrives : public MappedDrives
{
public:
    DriveMap read() override { return Platform::mappedDrives(); }
};
} // namespace

MappedDrives &MappedDrives::system()
{
    static SystemMappedDrives drives;
    return drives;
}
