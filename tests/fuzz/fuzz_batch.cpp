// Feeds arbitrary bytes to the batch-file reader, and checks that a batch it
// takes survives being written and read again.
#include "batch/BatchFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<Batch> batch = parseBatch(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &error);
    if (!batch) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    // A name XML cannot carry is refused on the way out, not written damaged.
    const QByteArray document = batchDocument(*batch, &error);
    if (document.isEmpty())
        return 0;
    const std::optional<Batch> again = parseBatch(document, &error);
    if (!again || again->settingsFile != batch->settingsFile || again->profile != batch->profile ||
        again->executable != batch->executable || again->rows != batch->rows)
        __builtin_trap();
    return 0;
}
