#include "AppEnvironment.h"

#include <QDir>
#include <QtGlobal>

bool isHostedMode(const QStringList &environmentNames)
{
    return environmentNames.contains(hostedModeVariable, Qt::CaseSensitive);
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

bool ensureFolder(const QString &path)
{
    return QDir(path).exists() || QDir().mkpath(path);
}
