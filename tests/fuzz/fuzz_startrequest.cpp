// Feeds arbitrary messages to the parser of the requests that starts hand to the
// open window: it must never crash, and what it takes must be what an encoder
// would have sent (read back, encoded again, the same request).
//
// Input: the message's bytes.
#include "instance/StartRequest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<StartRequest> request = decodeStartRequest(message);
    if (!request)
        return 0;
    const std::optional<StartRequest> again = decodeStartRequest(encodeStartRequest(*request));
    if (!again || again->files != request->files || again->profile != request->profile ||
        again->instanceKey != request->instanceKey || again->startedAt != request->startedAt ||
        again->processId != request->processId || again->groupSeries != request->groupSeries ||
        again->addFolderDialog != request->addFolderDialog)
        __builtin_trap();
    for (const QString &file : request->files) {
        if (file.isEmpty() || file.contains(QChar(0)))
            __builtin_trap();
    }
    return 0;
}
