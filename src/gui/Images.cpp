#include "Images.h"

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
