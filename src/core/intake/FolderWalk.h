#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Collects the files of a folder and its subfolders that a caller claims by
// name, for "Add folder..." and --folder.
//
// The walk never hangs on a tree it cannot finish and never fails on one it
// cannot read: it follows links to files and to folders, but enters each folder
// once (known by device and inode, or by canonical path where there are none),
// so a link back up the tree ends there; unreadable folders, broken links and
// things that are no regular files are passed over and named; and it reads at
// most a stated number of entries.
//
// Hidden entries (names with a leading dot; the hidden attribute on Windows)
// are left out, as a file dialog leaves them out: a version-control or cache
// folder inside a results folder would bring thousands of files nobody asked
// for. Shortcut files (.lnk) are files like any other, judged by their name.

// Entries (files, folders, links) a walk reads at most; beyond that it stops
// and says so. Enough for any results folder; few enough to list in seconds.
constexpr int folderWalkEntryLimit = 1000000;

// Something the walk did not take, and why.
struct PassedOver
{
    enum Reason {
        NoFolder,     // the folder to walk does not exist or is no folder
        Unreadable,   // a folder that cannot be listed
        Loop,         // a link to a folder that holds it: other is that folder
        WalkedBefore, // a link to a folder walked already elsewhere: other is where
        BrokenLink,   // a link to nothing
        NotAFile,     // a pipe, socket or device
        Limit,        // the walk stopped here, at the entry limit (other: the limit)
        Undecodable,  // a name the file-name encoding cannot carry (path shows its
                      // bytes as \xFF); other: "folder" for a folder, not walked

    };
    Reason reason;
    QString path;
    QString other;
};

// One line that names what was passed over and why, as the status line and
// standard error say it.
QString passedOverText(const PassedOver &item);

struct FolderWalk
{
    // The claimed files, absolute with "/" separators, reached through the
    // folder's own path (links are not resolved), in natural order folder by
    // folder: a folder's files, then its subfolders' files.
    QStringList claimed;
    // Files the predicate did not claim.
    int unclaimed = 0;
    // Unreadable folders, loops, broken links and the like, in natural order
    // of their paths; a stop at the limit comes last.
    QList<PassedOver> passedOver;
    bool stopped = false; // the limit was reached: part of the tree was not read
};

// Walks folder (made absolute against the current folder) and its subfolders;
// claims gets each file's name (without its folder).
FolderWalk walkFolder(const QString &folder, const std::function<bool(const QString &)> &claims,
                      int entryLimit = folderWalkEntryLimit);

// What the walks of several folders gave, in the order of the folders: the
// files claimed, how many were not, and what was passed over (one line each).
struct FolderFiles
{
    QStringList claimed;
    int unclaimed = 0;
    QStringList passedOver;
};
// Folders relative to baseDir are taken below it.
FolderFiles walkFolders(const QStringList &folders,
                        const std::function<bool(const QString &)> &claims, const QString &baseDir);

// The one line the status line says after folders were added: how many files
// came in, how many no type claimed, and the first few passed over.
QString folderFilesReport(const FolderFiles &files);
