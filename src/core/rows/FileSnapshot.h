#pragma once

#include "series/NumberedSeries.h"

#include <QString>

#include <memory>

// What one row of the file list says about its file when OK is pressed.
struct FileSnapshot
{
    bool include = true;
    QString typeName;
    bool dis = false;
    bool fun = false;
    bool vec = false;
    bool ten = false;
    QString filePath;   // absolute, "/" separators
    QString folderPath; // absolute, "/" separators
    // A series row: its files (absolute, "/" separators), of which filePath is the
    // first; null for a row of one file.
    std::shared_ptr<const FileGroup> series;

    // The files the row stands for.
    int fileCount() const { return series ? int(series->members.size()) : 1; }
};
