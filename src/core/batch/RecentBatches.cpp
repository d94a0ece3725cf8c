#include "RecentBatches.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

RecentBatches::RecentBatches(const QString &stateFile, const QString &settingsPath)
    : m_stateFile(stateFile), m_settingsPath(QDir::cleanPath(settingsPath))
{}

// The group the window's state keeps for the settings file: a hash of its path.
QString RecentBatches::key() const
{
    return QStringLiteral("settings-") +
           QString::fromLatin1(
               QCryptographicHash::hash(m_settingsPath.toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(16)) +
           QStringLiteral("/recentBatches");
}

QStringList RecentBatches::read() const
{
    if (!QFileInfo(m_stateFile).isFile())
        return {};
    const QSettings settings(m_stateFile, QSettings::IniFormat);
    const QVariant value = settings.value(key());
    // A hand-edited value of another kind remembers nothing.
    if (settings.status() != QSettings::NoError || !value.canConvert<QStringList>())
        return {};
    QStringList paths;
    for (const QString &path : value.toStringList()) {
        if (!path.isEmpty() && !paths.contains(path) && paths.size() < kept)
            paths.append(path);
    }
    return paths;
}

QStringList RecentBatches::remember(const QString &path) const
{
    QStringList paths = read();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kept)
        paths.removeLast();
    write(paths);
    return paths;
}

QStringList RecentBatches::forget(const QString &path) const
{
    QStringList paths = read();
    paths.removeAll(path);
    write(paths);
    return paths;
}

void RecentBatches::write(const QStringList &paths) const
{
    QSettings settings(m_stateFile, QSettings::IniFormat);
    settings.setValue(key(), paths);
}
