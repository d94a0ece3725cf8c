// Feeds arbitrary bytes to the --files-from reader: it must never crash, and it
// either refuses the list with a reason or gives names that are not empty and
// hold no separator.
//
// Input: a flags byte (bit 0: NUL-separated), then the list.
#include "headless/HeadlessRun.h"
#include "system/BoundedRead.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool nullSeparated = data[0] & 1;
    QByteArray list(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    // Read as standard input is, with a limit the input may pass.
    QBuffer stream(&list);
    stream.open(QIODevice::ReadOnly);
    QByteArray read;
    QString error;
    const qint64 limit = qint64(data[0] >> 1) * 64;
    if (readStreamToEnd(stream, limit, &read, &error) != (list.size() <= limit))
        __builtin_trap();

    error.clear();
    const QStringList names = namesOfList(list, nullSeparated, &error, 64);
    if (!error.isEmpty() && !names.isEmpty())
        __builtin_trap();
    for (const QString &name : names) {
        if (name.isEmpty() || name.contains(QChar(nullSeparated ? u'\0' : u'\n')))
            __builtin_trap();
    }
    return 0;
}
