#include "AppEnvironment.h"

#include "system/FileError.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtGlobal>

namespace {
QStringList &ownVariableList()
{
    static QStringList names;
    return names;
}
} // namespace

void setOwnVariable(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsSet(name))
        return;
    qputenv(name, value);
    ownVariableList().append(QString::fromLatin1(name));
}

QStringList ownVariables()
{
    return ownVariableList();
}

bool isHostedMode(const QStringList &environmentNames)
{
    return environmentNames.contains(hostedModeVariable, Qt::CaseSensitive);
}

QString windowTitleText(const QString &version, bool hostedMode)
{
    return hostedMode ? QStringLiteral("Dropvane v%1[AM]").arg(version)
                      : QStringLiteral("Dropvane v%1[DM]").arg(version);
}

QString userProfileFolder()
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    return profile.isEmpty() ? QDir::homePath() : profile;
}

QString sessionFolderOf(const QString &userProfile)
{
    return userProfile + QStringLiteral("/.dvn/");
}

// Why the folder cannot be made, when the system would only say "File exists":
// an entry that is no folder holds its name or a parent's. Empty otherwise.
static QString entryInTheWay(const QString &path)
{
    for (QString place = QDir(path).absolutePath();;) {
        const QFileInfo entry(place);
        if (entry.isSymLink() && !entry.exists()) {
            return QStringLiteral("%1 is a broken link: it points to %2, which does not exist.")
                .arg(QDir::toNativeSeparators(place),
                     QDir::toNativeSeparators(entry.symLinkTarget()));
        }
        if (entry.exists()) {
            if (entry.isDir())
                return QString();
            return QStringLiteral("%1 is a file, not a folder.")
                .arg(QDir::toNativeSeparators(place));
        }
        const QString parent = entry.dir().absolutePath();
        if (parent == place)
            return QString();
        place = parent;
    }
}

// Why the folder's parent is no place to make it: the per-user folder is made in
// the home folder only, never with the folders above it (a mistyped USERPROFILE
// would otherwise leave a tree of folders behind). Empty when it is a folder.
static QString missingParent(const QString &path)
{
    const QString parent = QFileInfo(QDir(path).absolutePath()).absolutePath();
    if (QFileInfo(parent).isDir())
        return QString();
    return QStringLiteral("%1 does not exist; Dropvane makes its own folder only in a folder "
                          "that exists.")
        .arg(QDir::toNativeSeparators(parent));
}

QString ensureFolder(const QString &path)
{
    if (!QFileInfo(path).isDir()) {
        QString problem = entryInTheWay(path);
        if (problem.isEmpty())
            problem = missingParent(path);
        if (!problem.isEmpty())
            return problem;
        std::error_code error;
        std::filesystem::create_directory(QDir(path).filesystemAbsolutePath(), error);
        if (error)
            return QString::fromStdString(error.message());
        if (!QFileInfo(path).isDir())
            return QStringLiteral("It is not a folder.");
    }
    // Permissions alone do not tell (access lists, read-only file systems): try.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    return QString();
}

QString folderProblemWithoutWriting(const QString &path)
{
    QString problem = entryInTheWay(path);
    if (problem.isEmpty() && !QFileInfo(path).isDir())
        problem = missingParent(path);
    if (!problem.isEmpty())
        return problem;
    QString place = QDir(path).absolutePath();
    if (!QFileInfo(place).isDir())
        place = QFileInfo(place).absolutePath();
    if (!QFileInfo(place).isWritable())
        return QStringLiteral("%1: Permission denied").arg(QDir::toNativeSeparators(place));
    return QString();
}

QString userFolderReport(const QString &sessionDir, const QString &problem)
{
    return cantWriteText(sessionDir, problem) +
           QStringLiteral("\n\nRecent executables and session files cannot be saved.");
}
