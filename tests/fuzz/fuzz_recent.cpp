// Feeds arbitrary bytes to the recent-executables reader, and checks that what
// it read survives being written and read again.
#include "recent/RecentExecutables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RecentExecutableMap recent = parseRecentExecutables(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (parseRecentExecutables(serializeRecentExecutables(recent)) != recent)
        __builtin_trap();
    return 0;
}
