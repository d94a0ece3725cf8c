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
    return QStringLiteral("D:/099_Work/Programming/QT/Dropvane/src/xml/Setting.xml");
}

QString executableFileFilter()
{
    return QStringLiteral("Executable (*.EXE *.exe *.BAT *.bat)");
}

// The program's path in double quotes, so that a path with blanks stays whole.
QString programText(const QString &absolutePath)
{
    return QLatin1Char('"') + absolutePath + QLatin1Char('"');
}

QString argumentsProblem(const QString &program, const QStringList &arguments)
{
    // A command line holds at most 32,767 characters: every argument quoted and
    // separated by a blank, quotes inside escaped.
    constexpr qsizetype limit = 32767;
    qsizetype length = program.size() + 3;
    for (const QString &argument : arguments)
        length += argument.size() + argument.count(QLatin1Char('"')) + 3;
    if (length > limit)
        return QStringLiteral(
                   "the command line would hold %1 characters; the system takes at most %2")
            .arg(length)
            .arg(limit);
    return QString();
}

} // namespace Platform
