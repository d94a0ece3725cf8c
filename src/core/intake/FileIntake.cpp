#include "FileIntake.h"

#include <QDir>

#include <QFileInfo>

DroppedFiles droppedFiles(const QList<QUrl> &urls, const DriveMap &drives)
{
    DroppedFiles dropped;
    for (const QUrl &url : urls) {
        const IntakeName name = checkDroppedUrl(url);
        const QString local = name.path;
        if (!name.accepted()) {
            dropped.refused.append(name);
            continue;
        }
        if (local.isEmpty()) {
            ++dropped.notLocal;
            continue;
        }
        const QFileInfo file(local);
        if (file.isDir()) {
            ++dropped.folders;
            dropped.folderPaths.append(translateDrivePath(file.absoluteFilePath(), drives));
            continue;
        }
        dropped.paths.append(translateDrivePath(file.absoluteFilePath(), drives));
    }
    return dropped;
}

QString firstDialogFolder(const QString &workingFolder, const QString &programFolder,
                          const QString &homeFolder)
{
    const QString working = QDir::cleanPath(workingFolder);
    if (working.isEmpty() || QDir(working).isRoot() || working == QDir::cleanPath(programFolder))
        return QDir::cleanPath(homeFolder);
    return working;
}

QString folderDialogFolder(const QString &lastAddedFolder, const QString &lastDir)
{
    if (lastAddedFolder.isEmpty())
        return lastDir;
    // By its text: the folder came from a dialog, absolute, and a drive is not
    // to be made up for it.
    const QString folder = QDir::cleanPath(lastAddedFolder);
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || QDir(folder).isRoot())
        return folder;
    const QString parent = folder.left(slash);
    // "/" and "C:/" keep their slash.
    return parent.isEmpty() || parent.endsWith(QLatin1Char(':')) ? parent + QLatin1Char('/')
                                                                 : parent;
}

FileDialogStart fileDialogStart(const QString &folder, const QStringList &filters, int typeIndex)
{
    FileDialogStart start{folder + QLatin1Char('/'), filters.join(QStringLiteral(";;")), QString()};
    if (!filters.isEmpty())
        start.selectedFilter =
            typeIndex >= 0 && typeIndex < filters.size() ? filters.at(typeIndex) : filters.last();
    return start;
}

Qt::DropAction dropActionFor(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}
