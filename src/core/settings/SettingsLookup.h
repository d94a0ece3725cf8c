#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Where the settings file is looked for, from plain inputs so the order can be
// checked without touching the real environment.
struct SettingsSearch
{
    QString environmentFile;   // the file the user names explicitly; may be empty
    QString developerFile;     // a developer checkout's file; empty where there is none
    QString appDir;            // folder of the program file
    QStringList configFolders; // the user's, then the system's configuration folders
};

// The search this process makes: DROPVANE_SETTINGS, the platform's developer
// file, the program's folder and the standard configuration folders.
SettingsSearch settingsSearchOfThisProcess(const QString &appDir);

// "xml/Setting.xml" beside the program: where a build or an unpacked copy keeps it.
QString settingsBesideExecutable(const QString &appDir);

// The candidate paths, most specific first: the named file, the developer file,
// the one beside the program, "dropvane/Setting.xml" in each configuration folder
// in the given order, and last the sample an installed copy ships in
// "../share/dropvane" relative to the program, so any install prefix works.
// Empty inputs contribute no candidate.
QStringList settingsCandidates(const SettingsSearch &search);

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

// A whole lookup: where it looked, what it read, and what the user must be told.
struct SettingsLookup
{
    QStringList candidates;
    SettingsSource source;
    // Every place passed over with its reason; then what was read in its stead,
    // or, when nothing was, every other place looked in. Empty when the first
    // place worth reading was read.
    QString report;
};

SettingsLookup lookUpSettings(const SettingsSearch &search);
