#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>

SettingsSource readSettingsSource(const QList<SettingsPlace> &places)
{
    SettingsSource source;
    for (const SettingsPlace &place : places) {
        if (place.path.isEmpty())
            continue;
        const QFileInfo info(place.path);
        if (!info.exists()) {
            if (place.namedByUser)
                source.problems.append({place.path, QStringLiteral("The file does not exist.")});
            continue;
        }
        if (info.isDir()) {
            source.problems.append({place.path, QStringLiteral("It is a folder, not a file.")});
            continue;
        }
        QFile file(place.path);
        if (!file.open(QIODevice::ReadOnly)) {
            source.problems.append({place.path, file.errorString()});
            continue;
        }
        source.path = place.path;
        source.content = file.readAll();
        return source;
    }
    return source;
}
