#pragma once

#include <QString>
#include <QStringList>

// The batch files last saved or opened, newest first, kept per user and per
// settings file in the window's state file (beside its remembered profile).
class RecentBatches
{
public:
    static constexpr int kept = 10;

    // stateFile: the state file; settingsPath: the settings file in use.
    RecentBatches(const QString &stateFile, const QString &settingsPath);

    QStringList read() const;
    // Puts path first (once), keeping the newest ten; returns the new list.
    QStringList remember(const QString &path) const;
    // Forgets path (a batch that cannot be opened any more); returns the new list.
    QStringList forget(const QString &path) const;

private:
    // Why the list could not be kept this time, once a run; else empty.
    QString write(const QStringList &paths) const;

    QString m_stateFile;
    QString m_settingsPath;
};
