#pragma once

#include "system/StartPlace.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One executable profile of the settings file: how files of each type become
// command lines for one kind of target program, and how that program is started.
struct ExecutableProfile
{
    QString name;
    // file type name -> text put in place of "~int~"
    QMap<QString, QString> interfaces;
    // file type name -> (tag -> command template)
    QMap<QString, QMap<QString, QString>> typeCommands;
    // tag -> template given once per hand-off, before the first line and after
    // the last (FILECMD's HEAD and TAIL)
    QMap<QString, QString> headCommands;
    QMap<QString, QString> tailCommands;
    // the format of the series file written for the batch ("series", "pvd",
    // "visit"; empty: none), and "data" to write it beside the data
    QString manifest;
    QString manifestPlace;
    // extension of the session file; "NA" hands the lines over as arguments
    QString fileExt;
    // argument templates for starting the program
    QStringList arguments;
    // EXE "workDir": the folder the program starts in, a path or a template
    // with "~dir~"; empty: the tool's own
    QString workDir;
    // ENV entries, in document order; values are templates with "~dir~"
    QList<EnvironmentChange> environment;
};
