#include "RecentBatches.h"

#include "recent/WindowState.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString recentBatchesKey = QStringLiteral("recentBatches");
} // namespace

RecentBatches::RecentBatches(const QString &stateFile, const QString &settingsPath)
    : m_stateFile(stateFile), m_settingsPath(QDir::cleanPath(settingsPath))
{}

QStringList RecentBatches::read() const
{
    const QVariant value =
        WindowStateStore(m_stateFile, m_settingsPath).value(recentBatchesKey, true);
    // A hand-edited value of another kind remembers nothing.
    if (!value.canConvert<QStringList>())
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

QString RecentBatches::write(const QStringList &paths) const
{
    // As every choice the window keeps: one regular file in the per-user folder,
    // never written through a link.
    return WindowStateStore(m_stateFile, m_settingsPath)
        .rememberValue(recentBatchesKey, paths, true);
}
