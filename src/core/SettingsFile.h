#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One place where the settings file is looked for.
struct SettingsPlace
{
    QString path;
    // Named by the user: then its absence is worth telling, not just normal.
    bool namedByUser = false;
};

// A place that was passed over, and why.
struct SettingsProblem
{
    QString path;
    QString reason;
};

// The outcome of looking for the settings file.
struct SettingsSource
{
    QString path;                    // the file that was read; empty when none could be
    QByteArray content;              // its bytes
    QList<SettingsProblem> problems; // places passed over, in lookup order
};

// Reads the first of places that is a readable file. A folder, or a file that
// cannot be opened, is passed over and reported; a missing place is reported
// only when the user named it. Empty paths are passed over silently.
SettingsSource readSettingsSource(const QList<SettingsPlace> &places);
