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
#include <shlobj.h>
#include <shobjidl.h>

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
SystemArguments commandLineArguments(int, char *[])
{
    SystemArguments texts;
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return texts;
    for (int i = 1; i < count; ++i)
        texts.texts.append(QString::fromWCharArray(arguments[i]));
    LocalFree(arguments);
    return texts;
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

IntegrationPlaces fileManagerPlaces()
{
    // Explorer's own ways are made by integrateShell().
    return {};
}

QString commandLineCutShort()
{
    constexpr qsizetype limit = 32767;
    // Within a long path of the limit: the last names may have been cut off.
    const qsizetype length = qsizetype(wcslen(GetCommandLineW()));
    if (length < limit - 1 - 260)
        return QString();
    return QStringLiteral("The command line that started Dropvane holds %1 characters, at the "
                          "system's limit of %2, so the files past it may be missing. For this "
                          "many files, add their folder (Add folder...) or a list of them "
                          "(--files-from).")
        .arg(length)
        .arg(limit);
}

qint64 processStartedAt()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // 100-nanosecond steps since 1601, counted from 1970 so that nanoseconds fit.
    constexpr qint64 unixEpoch = 116444736000000000LL;
    const qint64 steps =
        qint64((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime) - unixEpoch;
    return steps * 100;
}

QString localServerName(const QString &, const QString &key)
{
    // Pipes live in one namespace of the machine; the key holds the user folder,
    // and the server opens to its own user only.
    return QStringLiteral("dropvane-") + key;
}

namespace {

const QString verbPrefix = QStringLiteral("io.github.dropvane.dropvane.");
const QString associations =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\SystemFileAssociations");

// An argument as CommandLineToArgvW reads it back: in double quotes, a quote
// escaped, and the backslashes before a quote (or the closing one) doubled.
QString windowsArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        quoted +=
            QString(c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes, QLatin1Char('\\'));
        backslashes = 0;
        quoted += c;
    }
    return quoted + QString(backslashes * 2, QLatin1Char('\\')) + QLatin1Char('"');
}

QString sendToFolder()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_SendTo, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// A shortcut to the program, as Explorer makes them.
bool makeShortcut(const QString &link, const QString &program, QString *error)
{
    const HRESULT initialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW *shellLink = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void **>(&shellLink));
    QDir().mkpath(QFileInfo(link).absolutePath());
    if (SUCCEEDED(result)) {
        const std::wstring target = QDir::toNativeSeparators(program).toStdWString();
        shellLink->SetPath(target.c_str());
        shellLink->SetIconLocation(target.c_str(), 0);
        shellLink->SetDescription(L"Add the files to Dropvane");
        IPersistFile *file = nullptr;
        result = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
        if (SUCCEEDED(result)) {
            result = file->Save(QDir::toNativeSeparators(link).toStdWString().c_str(), TRUE);
            file->Release();
        }
        shellLink->Release();
    }
    if (SUCCEEDED(initialized))
        CoUninitialize();
    if (FAILED(result))
        *error = QStringLiteral("the shortcut could not be made (error 0x%1)")
                     .arg(quint32(result), 8, 16, QLatin1Char('0'));
    return SUCCEEDED(result);
}

} // namespace

IntegrationReport integrateShell(const QString &programPath, const QList<MenuEntry> &entries,
                                 const QStringList &extensions, bool remove)
{
    IntegrationReport report;
    // What an earlier run made: every verb of the program, for any type.
    QSettings classes(associations, QSettings::NativeFormat);
    for (const QString &type : classes.childGroups()) {
        classes.beginGroup(type + QStringLiteral("/shell"));
        for (const QString &verb : classes.childGroups()) {
            if (!verb.startsWith(verbPrefix))
                continue;
            classes.remove(verb);
            report.done.append(QStringLiteral("Explorer: removed the verb %1 of %2")
                                   .arg(verb.mid(verbPrefix.size()), type));
        }
        classes.endGroup();
    }
    const QString folder = sendToFolder();
    const QString link = folder + QStringLiteral("/Dropvane.lnk");
    // The shortcut itself, never what it leads to.
    const std::wstring linkPath = QDir::toNativeSeparators(link).toStdWString();
    if (!folder.isEmpty() && DeleteFileW(linkPath.c_str())) {
        report.done.append(QStringLiteral("Send To: removed ") + QDir::toNativeSeparators(link));
    } else if (!folder.isEmpty() && GetLastError() != ERROR_FILE_NOT_FOUND) {
        report.problems.append(QStringLiteral("can't remove %1 (error %2)")
                                   .arg(QDir::toNativeSeparators(link))
                                   .arg(GetLastError()));
    }
    if (remove)
        return report;

    // A verb per profile: Explorer starts the program once per selected file
    // (the starts then merge into one window); "Player" lifts its limit of 15.
    const QString program = QDir::toNativeSeparators(programPath);
    for (const QString &extension : extensions) {
        for (const MenuEntry &entry : entries) {
            const QString key = extension + QStringLiteral("/shell/") + verbPrefix +
                                entry.label.section(QLatin1Char('.'), 0, 0);
            classes.setValue(key + QStringLiteral("/MUIVerb"), menuEntryText(entry));
            classes.setValue(key + QStringLiteral("/MultiSelectModel"), QStringLiteral("Player"));
            classes.setValue(key + QStringLiteral("/Icon"), program);
            classes.setValue(key + QStringLiteral("/command/."),
                             windowsArgument(program) + QStringLiteral(" --profile ") +
                                 windowsArgument(entry.profile) + QStringLiteral(" -- \"%1\""));
        }
    }
    classes.sync();
    if (classes.status() != QSettings::NoError) {
        report.problems.append(QStringLiteral("can't change %1 in the registry").arg(associations));
    } else if (!extensions.isEmpty() && !entries.isEmpty()) {
        report.done.append(QStringLiteral("Explorer: wrote a verb per profile for %1 in %2")
                               .arg(extensions.join(QStringLiteral(", ")), associations));
    }
    QString error;
    if (folder.isEmpty())
        report.problems.append(QStringLiteral("can't find the Send To folder"));
    else if (makeShortcut(link, programPath, &error))
        report.done.append(QStringLiteral("Send To: wrote ") + QDir::toNativeSeparators(link));
    else
        report.problems.append(
            QStringLiteral("can't change %1: %2").arg(QDir::toNativeSeparators(link), error));
    return report;
}

} // namespace Platform
