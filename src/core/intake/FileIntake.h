#pragma once

#include "intake/IntakeNames.h"
#include "system/DriveMap.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// What a drop brings into the file list.
struct DroppedFiles
{
    QStringList paths;       // absolute, drive-translated, in the order of the drop
    int folders = 0;         // passed over: folders are not entered
    QStringList folderPaths; // those folders, absolute, drive-translated
    // Refused: names the system encoding cannot carry, which would reach the
    // program as another name, and URLs that name no local file.
    QList<IntakeName> refused;
};

// The files a drop carries: every file URL that names a local file that is not a
// folder and whose name the system can carry, made absolute and passed through
// the drive table.
DroppedFiles droppedFiles(const QList<QUrl> &urls, const DriveMap &drives);

// How a drag that offers these actions is taken: as a copy, or else as a link.
// Never as a move: the tool only reads the files, and a source told that they
// were moved may delete them. IgnoreAction refuses the drag.
Qt::DropAction dropActionFor(Qt::DropActions possible);

// Where a file dialog of the file list starts.
struct FileDialogStart
{
    QString directory;      // with a "/" at the end
    QString filter;         // every file type's filter, ";;" between them
    QString selectedFilter; // empty when there are no file types
};

// The folder the first file dialog of a run starts in: the working folder when
// the program was started from a shell, else (started from a menu or a file
// manager, which leave it in "/" or in the program's own folder) the home
// folder. Later dialogs start in the last folder used.
QString firstDialogFolder(const QString &workingFolder, const QString &programFolder,
                          const QString &homeFolder);

// Where the next Add folder dialog starts: beside the folder added last (its
// parent), where the next of run1, run2, run3 is, rather than inside it; before
// any, in the last folder used.
QString folderDialogFolder(const QString &lastAddedFolder, const QString &lastDir);

// The dialog of a row starts in folder with the filter of the row's type chosen;
// typeIndex -1 (the placeholder row) or one past the filters chooses the last.
FileDialogStart fileDialogStart(const QString &folder, const QStringList &filters, int typeIndex);
