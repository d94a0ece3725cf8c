#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Mapped network drives: drive letter with colon (such as "Z:") -> network path.
using DriveMap = QMap<QString, QString>;

// Rewrites a path through the drive table, in ascending key order, turning every
// backslash into "/" after each entry. With an empty table the path is unchanged.
QString translateDrivePath(QString path, const DriveMap &drives);

// Builds the table from the value paths found below the user's network key
// ("Z/RemotePath", ...): every path that contains "RemotePath" names a drive by
// its first component, whose remote path remotePathOf(drive) reads.
DriveMap driveMapFromValuePaths(const QStringList &valuePaths,
                                const std::function<QString(const QString &drive)> &remotePathOf);
