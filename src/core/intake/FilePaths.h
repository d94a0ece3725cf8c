#pragma once

#include <QString>

class QFileInfo;

// A file's absolute path and its folder's, "/" separators, exactly as
// QFileInfo's absoluteFilePath() and absolutePath() give them.
struct FilePaths
{
    QString file;
    QString folder;
};

// A path that is absolute and clean already (no "." or ".." component, no
// doubled separator, no backslash) is used as it is, its folder cut from it:
// with a hundred thousand files, making a QFileInfo of each only to be given the
// same text back is a good part of the time. Other paths go through QFileInfo,
// relative ones against currentDir.
FilePaths absoluteFilePaths(const QString &path, const QString &currentDir);
FilePaths absoluteFilePaths(const QFileInfo &file);

// Whether files exist, as QFileInfo::exists() answers, with each run of files
// of one folder asking about the folder once: a folder that is not there holds
// no file, and its files need no look of their own.
class FileExistence
{
public:
    bool exists(const FilePaths &paths);

private:
    QString m_folder;
    bool m_folderThere = false;
};
