#include "system/Platform.h"
#include "system/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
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

static QDateTime utcTime(const FILETIME &fileTime)
{
    ULARGE_INTEGER time;
    time.LowPart = fileTime.dwLowDateTime;
    time.HighPart = fileTime.dwHighDateTime;
    // 100-nanosecond steps since 1601-01-01.
    constexpr qint64 epochDifferenceMs = 11644473600000LL;
    return QDateTime::fromMSecsSinceEpoch(qint64(time.QuadPart / 10000) - epochDifferenceMs,
                                          Qt::UTC);
}

// A link (a reparse point) is no folder, even one that points to a folder.
static bool isFolderItself(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

static EntryState entryState(const QString &path)
{
    // The attributes of a link itself, not of its target.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const QString native = QDir::toNativeSeparators(path);
    if (path.isEmpty() || !GetFileAttributesExW(reinterpret_cast<LPCWSTR>(native.utf16()),
                                                GetFileExInfoStandard, &data))
        return EntryState();
    return {utcTime(data.ftLastWriteTime), isFolderItself(data.dwFileAttributes)};
}

QDateTime entryModified(const QString &path)
{
    return entryState(path).modified;
}

// A name as the file system compares it: regardless of case, and without the dots
// and blanks that Windows drops from the end of a name it opens.
static QString comparedName(const QString &name)
{
    QString trimmed = name;
    while (trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return trimmed;
    const auto source = reinterpret_cast<LPCWSTR>(trimmed.utf16());
    QString upper(trimmed.size(), Qt::Uninitialized);
    const int mapped = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, source,
                                     int(trimmed.size()), reinterpret_cast<LPWSTR>(upper.data()),
                                     int(upper.size()), nullptr, nullptr, 0);
    return mapped == int(trimmed.size()) ? upper : trimmed.toUpper();
}

QList<EntryState> folderEntries(const QString &folder, const QStringList &names)
{
    QList<EntryState> states(names.size());
    QString pattern = QDir::toNativeSeparators(folder);
    if (!pattern.endsWith(QLatin1Char('\\')))
        pattern += QLatin1Char('\\');
    const QString prefix = pattern;
    pattern += QLatin1Char('*');
    WIN32_FIND_DATAW data;
    const HANDLE listing =
        FindFirstFileExW(reinterpret_cast<LPCWSTR>(pattern.utf16()), FindExInfoBasic, &data,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_DIRECTORY)
            return states;
        for (qsizetype i = 0; i < names.size(); ++i)
            states[i] = entryState(prefix + names.at(i));
        return states;
    }
    QHash<QString, qsizetype> numbers;
    numbers.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        numbers.insert(comparedName(names.at(i)), i);
    do {
        const auto found = numbers.constFind(comparedName(QString::fromWCharArray(data.cFileName)));
        // The find data is the entry's own, a link's too, as GetFileAttributesExW gives it.
        if (found != numbers.cend())
            states[*found] = {utcTime(data.ftLastWriteTime), isFolderItself(data.dwFileAttributes)};
    } while (FindNextFileW(listing, &data));
    FindClose(listing);
    return states;
}

Entry entryAt(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const DWORD attributes = path.isEmpty()
                                 ? INVALID_FILE_ATTRIBUTES
                                 : GetFileAttributesW(reinterpret_cast<LPCWSTR>(native.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Entry();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return {EntryKind::Link, QFileInfo(path).symLinkTarget()};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {EntryKind::Folder, QString()};
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return {EntryKind::Device, QString()};
    return {EntryKind::File, QString()};
}

// Pipes live apart from files here (\\.\pipe\): a path in a folder opens a file.
bool openRegularFile(QFile &file, const QString &path, bool followLinks, QString *error)
{
    const Entry entry = entryAt(path);
    if (!followLinks && entry.kind == EntryKind::Link) {
        *error = QStringLiteral("It is a symbolic link.");
        return false;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        // Windows refuses to open a folder as "access denied", which points elsewhere.
        *error = QStringLiteral("It is a folder, not a file.");
        return false;
    }
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("It is not a regular file.");
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.isSequential()) {
        *error = QStringLiteral("It is not a regular file.");
        file.close();
        return false;
    }
    return true;
}

bool startDetached(const QString &program, const QStringList &arguments, const QStringList &leftOut,
                   const StartPlace &place)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(startEnvironment(leftOut, place));
    if (!place.workingFolder.isEmpty())
        process.setWorkingDirectory(QDir::toNativeSeparators(place.workingFolder));
    return process.startDetached();
}

// Names are UTF-16 here, as Qt reads them.
QList<UndecodableEntry> undecodableEntries(const QString &)
{
    return {};
}

// A code page writes "?" or a look-alike ("a" for an "a" with a macron) for a
// character it lacks, unreported.
bool systemEncoderReportsLosses()
{
    return false;
}

Renamed renameWithoutReplacing(const QString &from, const QString &to, QString *error)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing name is never replaced.
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), 0))
        return Renamed::Done;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS || entryModified(to).isValid())
        return Renamed::NameTaken;
    *error = qt_error_string(int(code));
    return Renamed::Failed;
}

// Console interrupts come on a thread of their own here; the session file's
// temporary name keeps a partial file from passing for a session file.
RemovedOnInterrupt::RemovedOnInterrupt(const QString &) {}
RemovedOnInterrupt::~RemovedOnInterrupt() {}

// Windows runs a file by its extension, not by its first bytes.
QString unrunnableContent(const QString &)
{
    return QString();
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
