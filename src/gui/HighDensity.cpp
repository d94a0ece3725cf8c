#include "HighDensity.h"

#include <QFileInfo>
#include <QImageReader>

namespace {
// Read with the format its name gives: left to guess, the image reader loads
// every image plugin there is just to ask each one about the file.
QPixmap readNamed(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
} // namespace

QPixmap pixmapForRatio(const QString &path, qreal ratio)
{
    if (ratio > 1.0) {
        const QFileInfo info(path);
        const QString dense = info.path() + QLatin1Char('/') + info.completeBaseName() +
                              QStringLiteral("@2x.") + info.suffix();
        QPixmap pixmap = readNamed(dense);
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return readNamed(path);
}
