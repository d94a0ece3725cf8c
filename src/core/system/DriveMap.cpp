#include "DriveMap.h"

QString translateDrivePath(QString path, const DriveMap &drives)
{
    for (auto it = drives.cbegin(); it != drives.cend(); ++it) {
        path.replace(it.key(), it.value());
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return path;
}

DriveMap driveMapFromValuePaths(const QStringList &valuePaths,
                                const std::function<QString(const QString &drive)> &remotePathOf)
{
    DriveMap drives;
    for (const QString &valuePath : valuePaths) {
        if (!valuePath.contains(QLatin1String("RemotePath")))
            continue;
        QString components = valuePath;
        components.replace(QLatin1Char('/'), QLatin1Char(':'));
        const QString drive = components.split(QLatin1Char(':')).first();
        drives.insert(drive + QLatin1Char(':'), remotePathOf(drive));
    }
    return drives;
}
