#include "../Platform.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
QList<IntakeName> commandLineFiles(int argc, char *argv[])
{
    QList<IntakeName> names;
    for (int i = 1; i < argc; ++i)
        names.append(checkArgumentName(QByteArray(argv[i])));
    return names;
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

QDateTime entryModified(const QString &path)
{
    struct stat status;
    if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(qint64(status.st_mtime), Qt::UTC);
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

} // namespace Platform
