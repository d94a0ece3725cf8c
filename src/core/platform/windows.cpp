#include "../Platform.h"

#include <QDir>
#include <QSettings>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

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

// argv holds the arguments in the local 8-bit code page, which loses every
// character outside it; the wide command line has them all. Windows file names
// are UTF-16, so every argument names the file as given.
QList<IntakeName> commandLineFiles(int, char *[])
{
    QList<IntakeName> names;
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return names;
    for (int i = 1; i < count; ++i) {
        const QString argument = QString::fromWCharArray(arguments[i]);
        names.append({argument, argument, QString()});
    }
    LocalFree(arguments);
    return names;
}

// A program without a console starts without standard streams; the runtime
// copes with that.
void reopenClosedStandardStreams() {}

void readStandardInputAsBytes()
{
    _setmode(0, _O_BINARY);
}

QDateTime entryModified(const QString &path)
{
    // The attributes of a link itself, not of its target.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const QString native = QDir::toNativeSeparators(path);
    if (path.isEmpty() || !GetFileAttributesExW(reinterpret_cast<LPCWSTR>(native.utf16()),
                                                GetFileExInfoStandard, &data))
        return QDateTime();
    ULARGE_INTEGER time;
    time.LowPart = data.ftLastWriteTime.dwLowDateTime;
    time.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // 100-nanosecond steps since 1601-01-01.
    constexpr qint64 epochDifferenceMs = 11644473600000LL;
    return QDateTime::fromMSecsSinceEpoch(qint64(time.QuadPart / 10000) - epochDifferenceMs,
                                          Qt::UTC);
}

// A Windows desktop is always there for a program started from it.
QString missingDisplay()
{
    return QString();
}

// The program file carries its icon (IDI_ICON1), which the window takes.
bool usesDesktopIcon()
{
    return false;
}

} // namespace Platform
