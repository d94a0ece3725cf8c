#pragma once

// Rows and profiles as the hand-off tests build them, without a settings file.

#include "handoff/CommandAssembly.h"
#include "settings/ExecutableProfile.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A row of the file list as OK reads it: the switches named in on ("dis,fun",
// as a new row starts; "" for none), its folder taken from the path.
inline FileSnapshot fileRow(const QString &path, const QString &type,
                            const QString &on = QStringLiteral("dis,fun"), bool include = true)
{
    const QStringList switches = on.split(',');
    FileSnapshot row;
    row.include = include;
    row.typeName = type;
    row.dis = switches.contains("dis");
    row.fun = switches.contains("fun");
    row.vec = switches.contains("vec");
    row.ten = switches.contains("ten");
    row.filePath = path;
    row.folderPath = path.left(path.lastIndexOf('/'));
    return row;
}

// A profile whose templates (tag -> line) serve each of types; interfaces gives
// the text of "~int~" by type.
inline ExecutableProfile profileOf(const QString &name, const QStringList &types,
                                   const QMap<QString, QString> &templates,
                                   const QString &fileExt = QString(),
                                   const QStringList &arguments = QStringList(),
                                   const QMap<QString, QString> &interfaces = {})
{
    ExecutableProfile profile;
    profile.name = name;
    profile.interfaces = interfaces;
    for (const QString &type : types)
        profile.typeCommands.insert(type, templates);
    profile.fileExt = fileExt;
    profile.arguments = arguments;
    return profile;
}
