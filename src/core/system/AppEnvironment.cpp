#include "AppEnvironment.h"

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

QString ensureFolder(const QString &path)
{
    if (!QFileInfo(path).isDir()) {
        std::error_code error;
        std::filesystem::create_directories(QDir(path).filesystemAbsolutePath(), error);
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

QString userFolderReport(const QString &sessionDir, const QString &problem)
{
    return QStringLiteral("Can't Write : %1\n%2\n\n"
                          "Recent executables and session files cannot be saved.")
        .arg(sessionDir, problem);
}
