// Feeds arbitrary bytes to the settings check: it must never crash or hang, and
// every problem it reports is one line with a place inside the document.
#include "settings/SettingsCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 lines = document.count('\n') + document.count('\r') + 1;
    for (const SettingsIssue &issue : checkSettings(document)) {
        if (issue.line < 0 || issue.line > lines || issue.text.isEmpty())
            __builtin_trap();
        if (settingsIssueLine(QStringLiteral("S"), issue).contains(QLatin1Char('\n')))
            __builtin_trap();
    }
    return 0;
}
