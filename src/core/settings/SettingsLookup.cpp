#include "SettingsLookup.h"

#include "system/BoundedRead.h"
#include "system/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

SettingsSearch settingsSearchOfThisProcess(const QString &appDir)
{
    return {qEnvironmentVariable("DROPVANE_SETTINGS"), Platform::developerSettingsFile(), appDir,
            QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)};
}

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

SettingsSource readSettingsSource(const QList<SettingsPlace> &places)
{
    SettingsSource source;
    for (const SettingsPlace &place : places) {
        if (place.path.isEmpty())
            continue;
        const QFileInfo info(place.path);
        if (!info.exists()) {
            if (place.namedByUser)
                source.problems.append({place.path, QStringLiteral("The file does not exist.")});
            continue;
        }
        QString problem;
        if (!readRegularFile(place.path, ReadLimit::documentBytes, &source.content, &problem)) {
            source.problems.append({place.path, problem});
            continue;
        }
        source.path = place.path;
        return source;
    }
    return source;
}

SettingsLookup lookUpSettings(const SettingsSearch &search)
{
    SettingsLookup lookup;
    lookup.candidates = settingsCandidates(search);
    QList<SettingsPlace> places;
    for (const QString &candidate : std::as_const(lookup.candidates))
        places.append(
            {candidate, !search.environmentFile.isEmpty() && candidate == search.environmentFile});
    lookup.source = readSettingsSource(places);

    const QString besideExecutable = settingsBesideExecutable(search.appDir);
    QStringList report;
    QStringList told;
    for (const SettingsProblem &problem : std::as_const(lookup.source.problems)) {
        report.append(QStringLiteral("Can't Open : ") + problem.path + QLatin1Char('\n') +
                      problem.reason);
        told.append(problem.path);
    }
    if (lookup.source.path.isEmpty()) {
        // The place beside the program comes first, as the one users know.
        if (!told.contains(besideExecutable))
            report.prepend(QStringLiteral("Can't Open : ") + besideExecutable);
        QStringList elsewhere = lookup.candidates;
        elsewhere.removeAll(besideExecutable);
        for (const QString &path : std::as_const(told))
            elsewhere.removeAll(path);
        if (!elsewhere.isEmpty())
            report.append(QStringLiteral("Also looked for:\n") + elsewhere.join(QLatin1Char('\n')));
    } else if (!report.isEmpty()) {
        report.append(QStringLiteral("Read instead : ") + lookup.source.path);
    }
    lookup.report = report.join(QStringLiteral("\n\n"));
    return lookup;
}
