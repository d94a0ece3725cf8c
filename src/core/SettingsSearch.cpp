#include "SettingsSearch.h"

#include <QDir>

QString settingsBesideExecutable(const QString &appDir)
{
    return appDir + QStringLiteral("/xml/") + QStringLiteral("Setting.xml");
}

QStringList settingsCandidates(const SettingsSearch &search)
{
    QStringList candidates;
    const auto add = [&candidates](const QString &path) {
        if (!path.isEmpty())
            candidates.append(path);
    };
    add(search.environmentFile);
    add(search.developerFile);
    if (!search.appDir.isEmpty())
        add(settingsBesideExecutable(search.appDir));
    for (const QString &folder : search.configFolders) {
        if (!folder.isEmpty())
            add(QDir::cleanPath(folder + QStringLiteral("/dropvane/Setting.xml")));
    }
    if (!search.appDir.isEmpty())
        add(QDir::cleanPath(search.appDir + QStringLiteral("/../share/dropvane/Setting.xml")));
    return candidates;
}
