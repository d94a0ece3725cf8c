// Feeds arbitrary bytes to the settings reader: it must never crash or hang.
#include "settings/Settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Settings settings =
        parseSettings(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    // Names and filters are read in pairs.
    if (settings.fileTypeNames.size() != settings.fileDialogFilters.size())
        __builtin_trap();
    return 0;
}
