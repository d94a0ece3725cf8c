#include "HighDensity.h"

#include <QFileInfo>

QPixmap pixmapForRatio(const QString &path, qreal ratio)
{
    if (ratio > 1.0) {
        const QFileInfo info(path);
        const QString dense = info.path() + QLatin1Char('/') + info.completeBaseName() +
                              QStringLiteral("@2x.") + info.suffix();
        QPixmap pixmap(dense);
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return QPixmap(path);
}
