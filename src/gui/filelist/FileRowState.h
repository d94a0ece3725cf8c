#pragma once

#include "rows/FileSnapshot.h"

#include <QString>
#include <QStringList>

class QFileInfo;

// What a file row says, whether it has widgets or not: the list keeps it for
// every row, and the widgets of the rows in view show it and write to it.
struct FileRowState
{
    int typeIndex = -1;
    bool include = true;
    bool switches[4] = {true, true, false, false}; // Dis, Fun, Vec, Ten
};

// What a row says about its file; without a file, the paths are left out.
FileSnapshot fileRowSnapshot(const FileRowState &row, const QStringList &typeNames,
                             const QFileInfo *file);
