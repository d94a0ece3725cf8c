#include "Images.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

QIcon readIcoFile(const QString &path, int maxSide)
{
    QImageReader reader(path, "ico");
    reader.setAutoDetectImageFormat(false);
    QIcon icon;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        if (size.width() > maxSide || size.height() > maxSide)
            continue;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

const QIcon &removeIcon()
{
    // Shown at 20 px; 128 px still covers six times that on dense screens. The
    // 256 px image is PNG-encoded, and decoding it would pull in every image
    // plugin for nothing.
    static const QIcon icon = readIcoFile(QStringLiteral(":/files/images/unCheck.ico"), 128);
    return icon;
}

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

QIcon applicationIcon()
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/files/images/icons/dropvane-%1.png").arg(side),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return QIcon::fromTheme(QStringLiteral("dropvane"), icon);
}
