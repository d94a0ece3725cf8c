#include "filelist/FileRowState.h"

#include "intake/FilePaths.h"

#include <QFileInfo>

FileSnapshot fileRowSnapshot(const FileRowState &row, const QStringList &typeNames,
                             const QFileInfo *file)
{
    FileSnapshot snapshot;
    if (file) {
        FilePaths paths = absoluteFilePaths(*file);
        snapshot.filePath = std::move(paths.file);
        snapshot.folderPath = std::move(paths.folder);
    }
    snapshot.include = row.include;
    snapshot.typeName = typeNames.value(row.typeIndex);
    snapshot.dis = row.switches[0];
    snapshot.fun = row.switches[1];
    snapshot.vec = row.switches[2];
    snapshot.ten = row.switches[3];
    return snapshot;
}
