#include "../Platform.h"

#include <QSettings>

namespace Platform {

DriveMap mappedDrives()
{
    // The persistent mapped drives of the user: one subkey per drive letter.
    const QSettings network(QStringLiteral("HKEY_CURRENT_USER\\Network"), QSettings::NativeFormat);
    return driveMapFromValuePaths(network.allKeys(), [](const QString &drive) {
        const QSettings subkey(QStringLiteral("HKEY_CURRENT_USER\\Network\\") + drive,
                               QSettings::NativeFormat);
        return subkey.value(QStringLiteral("RemotePath"), QString()).toString();
    });
}

QString developerSettingsFile()
{
    return QStringLiteral("D:/099_Work/Programming/QT/Dropvane/src/xml/") +
           QStringLiteral("/Setting.xml");
}

QString executableFileFilter()
{
    return QStringLiteral("Executable (*.EXE *.exe *.BAT *.bat)");
}

} // namespace Platform
