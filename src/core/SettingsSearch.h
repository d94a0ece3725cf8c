#pragma once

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

// "xml/Setting.xml" beside the program: where a build or an unpacked copy keeps it.
QString settingsBesideExecutable(const QString &appDir);

// The candidate paths, most specific first: the named file, the developer file,
// the one beside the program, "dropvane/Setting.xml" in each configuration folder
// in the given order, and last the sample an installed copy ships in
// "../share/dropvane" relative to the program, so any install prefix works.
// Empty inputs contribute no candidate.
QStringList settingsCandidates(const SettingsSearch &search);
