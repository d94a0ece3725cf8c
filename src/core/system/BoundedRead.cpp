#include "BoundedRead.h"

#include "system/Platform.h"

#include <QFile>

namespace {

QString tooLarge(qint64 limit)
{
    return QStringLiteral("It is larger than %1.").arg(byteLimitText(limit));
}

} // namespace

QString byteLimitText(qint64 limit)
{
    constexpr qint64 megabyte = 1024 * 1024;
    return limit % megabyte == 0 ? QStringLiteral("%1 MB").arg(limit / megabyte)
                                 : QStringLiteral("%1 bytes").arg(limit);
}

bool readRegularFile(const QString &path, qint64 limit, QByteArray *bytes, QString *error,
                     bool followLinks)
{
    QFile file;
    if (!Platform::openRegularFile(file, path, followLinks, error))
        return false;
    if (file.size() > limit) {
        *error = tooLarge(limit);
        return false;
    }
    // One byte more than allowed shows a file that grew since its size was read.
    QByteArray read = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    if (read.size() > limit) {
        *error = tooLarge(limit);
        return false;
    }
    *bytes = std::move(read);
    return true;
}

bool readStreamToEnd(QIODevice &device, qint64 limit, QByteArray *bytes, QString *error)
{
    constexpr qint64 chunk = 64 * 1024;
    QByteArray read;
    for (;;) {
        const qsizetype had = read.size();
        const qint64 wanted = std::min(chunk, limit + 1 - had);
        read.resize(had + wanted);
        const qint64 got = device.read(read.data() + had, wanted);
        read.resize(had + std::max<qint64>(got, 0));
        if (got < 0) {
            *error = device.errorString();
            return false;
        }
        if (read.size() > limit) {
            *error = tooLarge(limit);
            return false;
        }
        if (got == 0 && (device.atEnd() || !device.waitForReadyRead(-1)))
            break;
    }
    *bytes = std::move(read);
    return true;
}
