#include "system/Platform.h"
#include "system/Process.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace Platform {

// Without drive letters there is nothing to map: dropped paths stay as they are.
DriveMap mappedDrives()
{
    return DriveMap();
}

// The developer folder is a drive-letter path; elsewhere it would be relative and
// make the settings depend on the folder the tool was started from.
QString developerSettingsFile()
{
    return QString();
}

// Executables carry no extension here.
QString executableFileFilter()
{
    return QStringLiteral("Executable (*)");
}

// No shell is involved: quotes would become part of the file name.
QString programText(const QString &absolutePath)
{
    return absolutePath;
}

QString argumentsProblem(const QString &program, const QStringList &arguments)
{
    // Linux refuses any single argument of 32 pages or more, and an argument
    // vector that together with the environment passes the system's limit.
    constexpr qsizetype maxArgument = 32 * 4096;
    qsizetype total = 0;
    const auto count = [&](qsizetype bytes) { total += bytes + 1 + qsizetype(sizeof(char *)); };
    count(QFile::encodeName(program).size());
    for (const QString &argument : arguments) {
        const qsizetype bytes = QFile::encodeName(argument).size();
        if (bytes + 1 > maxArgument)
            return QStringLiteral("one argument is %1 KiB long; the system takes at most %2 KiB")
                .arg(bytes / 1024)
                .arg(maxArgument / 1024);
        count(bytes);
    }
    for (char **variable = environ; variable && *variable; ++variable)
        count(qsizetype(std::strlen(*variable)));
    const long limit = sysconf(_SC_ARG_MAX);
    // Some room for what the system adds (the program's own path, alignment).
    if (limit > 0 && total + 4096 > limit)
        return QStringLiteral("the arguments take %1 KiB; the system takes at most %2 KiB")
            .arg(total / 1024)
            .arg(limit / 1024);
    return QString();
}

// The bytes as the system gave them: decoding argv first would already have
// turned a name that is not valid in the file-name encoding into another one.
SystemArguments commandLineArguments(int argc, char *argv[])
{
    SystemArguments arguments;
    for (int i = 1; i < argc; ++i)
        arguments.bytes.append(QByteArray(argv[i]));
    return arguments;
}

void reopenClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Read-only for all three: a write fails as on the closed stream, so lines
        // meant for standard output are reported lost rather than vanish.
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// Standard input carries the bytes as they were sent.
void readStandardInputAsBytes() {}

static EntryState entryState(const struct stat &status)
{
    return {QDateTime::fromSecsSinceEpoch(qint64(status.st_mtime), Qt::UTC),
            S_ISDIR(status.st_mode)};
}

QDateTime entryModified(const QString &path)
{
    struct stat status;
    if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QDateTime();
    return entryState(status).modified;
}

QList<EntryState> folderEntries(const QString &folder, const QStringList &names)
{
    QList<EntryState> states(names.size());
    DIR *listing = opendir(QFile::encodeName(folder).constData());
    if (!listing) {
        if (errno == ENOENT || errno == ENOTDIR)
            return states;
        // A folder that may be entered but not read, say.
        const QString prefix =
            folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        for (qsizetype i = 0; i < names.size(); ++i) {
            struct stat status;
            if (lstat(QFile::encodeName(prefix + names.at(i)).constData(), &status) == 0)
                states[i] = entryState(status);
        }
        return states;
    }
    // Names are bytes here: an entry holds a name when it has the very bytes that
    // opening the name would use. The folder holds a few entries, the names are
    // many: the entries are gathered, and each name looked up among them.
    QSet<QByteArray> entries;
    while (const dirent *entry = readdir(listing))
        entries.insert(QByteArray(entry->d_name));
    for (qsizetype i = 0; i < names.size() && !entries.isEmpty(); ++i) {
        const QByteArray name = QFile::encodeName(names.at(i));
        struct stat status;
        if (entries.contains(name) &&
            fstatat(dirfd(listing), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            states[i] = entryState(status);
    }
    closedir(listing);
    return states;
}

QList<UndecodableEntry> undecodableEntries(const QString &folder)
{
    QList<UndecodableEntry> found;
    DIR *listing = opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return found;
    while (const dirent *entry = readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        struct stat status;
        const bool isFolder =
            fstatat(dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        found.append({name, isFolder});
    }
    closedir(listing);
    return found;
}

// The system encoding is UTF-8 here, which carries every character but a lone
// surrogate, and its encoder reports that one.
bool systemEncoderReportsLosses()
{
    return true;
}

Entry entryAt(const QString &path)
{
    struct stat status;
    if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &status) != 0)
        return Entry();
    if (S_ISLNK(status.st_mode))
        return {EntryKind::Link, QFile::symLinkTarget(path)};
    if (S_ISREG(status.st_mode))
        return {EntryKind::File, QString()};
    if (S_ISDIR(status.st_mode))
        return {EntryKind::Folder, QString()};
    if (S_ISFIFO(status.st_mode))
        return {EntryKind::Fifo, QString()};
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return {EntryKind::Device, QString()};
    return {EntryKind::Other, QString()};
}

static QString notRegular(mode_t mode)
{
    // Words the user can act on; a folder is the one they are likely to have made.
    return S_ISDIR(mode) ? QStringLiteral("It is a folder, not a file.")
                         : QStringLiteral("It is not a regular file.");
}

bool openRegularFile(QFile &file, const QString &path, bool followLinks, QString *error)
{
    const QByteArray encoded = QFile::encodeName(path);
    // Looked at before the open: opening a device may already do something.
    struct stat status;
    if ((followLinks ? stat(encoded.constData(), &status) : lstat(encoded.constData(), &status)) ==
        0) {
        if (!followLinks && S_ISLNK(status.st_mode)) {
            *error = QStringLiteral("It is a symbolic link.");
            return false;
        }
        if (!S_ISREG(status.st_mode)) {
            *error = notRegular(status.st_mode);
            return false;
        }
    }
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                                   (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        *error = !followLinks && errno == ELOOP ? QStringLiteral("It is a symbolic link.")
                                                : qt_error_string(errno);
        return false;
    }
    // Looked at again: something else may have taken the name since.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = notRegular(status.st_mode);
        ::close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

Renamed renameWithoutReplacing(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return Renamed::Done;
    if (errno == EEXIST)
        return Renamed::NameTaken;
    // A file system that cannot rename so: a second link to the file has the
    // same guarantee.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return Renamed::Failed;
    }
#endif
    if (link(source.constData(), target.constData()) == 0) {
        unlink(source.constData());
        return Renamed::Done;
    }
    if (errno == EEXIST)
        return Renamed::NameTaken;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return Renamed::Failed;
}

namespace {
// The file a signal removes, kept where the handler may read it. Set before the
// handlers are installed, cleared after they are restored.
std::vector<char> removedPath;
const char *volatile removedOnSignal = nullptr;
// A hang-up (the ssh session closed) and a quit end the tool as a termination
// does; a broken pipe cannot come from the file's write, but may be sent.
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
struct sigaction previousActions[std::size(endingSignals)];

extern "C" void removeAndEnd(int signalNumber)
{
    if (const char *path = removedOnSignal)
        unlink(path);
    _exit(128 + signalNumber);
}
} // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    removedPath.assign(encoded.constData(), encoded.constData() + encoded.size() + 1);
    removedOnSignal = removedPath.data();
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : endingSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (size_t i = 0; i < std::size(endingSignals); ++i)
        sigaction(endingSignals[i], &action, &previousActions[i]);
}

RemovedOnInterrupt::~RemovedOnInterrupt()
{
    for (size_t i = 0; i < std::size(endingSignals); ++i)
        sigaction(endingSignals[i], &previousActions[i], nullptr);
    removedOnSignal = nullptr;
}

bool startDetached(const QString &program, const QStringList &arguments, const QStringList &leftOut,
                   const StartPlace &place)
{
#ifdef POSIX_SPAWN_SETSID
    // Spawned, not forked: a copy of a large process's address space, even one
    // made lazily, costs tens of milliseconds. The child is the tool's own until
    // the tool exits, a moment later; nothing waits for it.
    QList<QByteArray> words;
    words.reserve(arguments.size() + 1);
    words.append(QFile::encodeName(program));
    for (const QString &argument : arguments)
        words.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    argv.reserve(size_t(words.size()) + 1);
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The tool's own entries as they are (a name or value that is no valid
    // text stays as it was), but for those left out or changed.
    QList<QByteArray> changed;
    QList<QByteArray> added;
    for (const EnvironmentChange &change : place.environment) {
        const QByteArray name = change.name.toLocal8Bit();
        changed.append(name);
        added.removeIf([&](const QByteArray &entry) { return entry.startsWith(name + '='); });
        if (!change.unset)
            added.append(name + '=' + change.value.toLocal8Bit());
    }
    std::vector<char *> environment;
    for (char **variable = environ; variable && *variable; ++variable) {
        const QByteArrayView entry(*variable);
        const qsizetype equals = entry.indexOf('=');
        const QByteArrayView name = equals < 0 ? entry : entry.first(equals);
        if (!leftOut.contains(QString::fromLocal8Bit(name)) && !changed.contains(name))
            environment.push_back(*variable);
    }
    for (QByteArray &entry : added)
        environment.push_back(entry.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    const QByteArray folder = QFile::encodeName(place.workingFolder);
    if (!folder.isEmpty() &&
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // As a detached start leaves it: its own session, no signal blocked, and
    // none ignored or handled because the tool does. Every signal: sigfillset()
    // leaves out the C library's own two, which the spawn would leave ignored.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    std::memset(&all, 0xff, sizeof all);
    pid_t child = 0;
    const bool started =
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF) == 0 &&
        posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
        posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
        posix_spawnp(&child, argv.front(), folder.isEmpty() ? nullptr : &actions, &attributes,
                     argv.data(), environment.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
#else
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(startEnvironment(leftOut, place));
    if (!place.workingFolder.isEmpty())
        process.setWorkingDirectory(place.workingFolder);
    return process.startDetached();
#endif
}

QString unrunnableContent(const QString &path)
{
    QFile file;
    QString error;
    if (!openRegularFile(file, path, true, &error))
        return QString();
    const QByteArray start = file.read(4);
    // A script, or an ELF program; a program in another format (a wrapper the
    // system was taught) is no mistake to point out.
    if (start.size() < 4 || start.startsWith("#!") ||
        start == "\x7f"
                 "ELF")
        return QString();
    return QStringLiteral("it is not a program the system can run (a script needs a #! line)");
}

QString missingDisplay()
{
    // An explicit platform (offscreen, say) needs no display; without one the
    // toolkit aborts with advice to reinstall it.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    return QStringLiteral("Dropvane needs a desktop session, but neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set (the options for scripts, such as --print, "
                          "need none)");
}

bool usesDesktopIcon()
{
    return true;
}

IntegrationPlaces fileManagerPlaces()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

QString commandLineCutShort()
{
    // Too long an argument list makes exec fail; nothing is ever cut.
    return QString();
}

qint64 processStartedAt()
{
    // Field 22 of /proc/self/stat, in clock ticks since boot; the name in
    // field 2 may hold blanks and parentheses, so fields count from its end.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        bool ok = false;
        const qint64 ticks = fields.value(19).toLongLong(&ok);
        const long perSecond = sysconf(_SC_CLK_TCK);
        if (ok && perSecond > 0)
            return ticks * (1000000000 / perSecond);
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QString localServerName(const QString &sessionDir, const QString &key)
{
    // sockaddr_un holds 108 bytes with the NUL; some systems fewer.
    const QString path =
        sessionDir + QStringLiteral("dropvane-") + key.left(16) + QStringLiteral(".socket");
    if (QFile::encodeName(path).size() < 100)
        return path;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString fallback =
        runtime + QStringLiteral("/dropvane-") + key + QStringLiteral(".socket");
    return !runtime.isEmpty() && QFile::encodeName(fallback).size() < 100 ? fallback : QString();
}

IntegrationReport integrateShell(const QString &, const QList<MenuEntry> &, const QStringList &,
                                 bool)
{
    return {};
}

} // namespace Platform
