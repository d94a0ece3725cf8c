#include "FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Absolute as QFileInfo takes it as it is: from "/" where that is the root,
// from an upper-case drive ("C:/") where drives are; QFileInfo would add the
// drive to the first and make the letter of "c:/" upper-case.
bool isRooted(const QString &path)
{
    static const bool slashIsRoot = QDir::rootPath() == QLatin1String("/");
    if (path.startsWith(QLatin1Char('/')))
        return slashIsRoot;
    // Where "/" is the root, "C:/" is a relative path.
    return !slashIsRoot && path.size() >= 3 && path.at(0) >= QLatin1Char('A') &&
           path.at(0) <= QLatin1Char('Z') && path.at(1) == QLatin1Char(':') &&
           path.at(2) == QLatin1Char('/');
}

// As QFileInfo judges a path clean: no "." or ".." component and no "//"; a
// backslash (a separator on Windows) is left to QFileInfo everywhere, and so is
// a path that ends in a separator.
bool isCleanAbsolute(const QString &path)
{
    if (!isRooted(path) || path.endsWith(QLatin1Char('/')))
        return false;
    int dots = 0;
    bool inName = false; // past a character of the component other than "."
    QChar before;
    for (const QChar c : path) {
        if (c == QLatin1Char('\\'))
            return false;
        if (c == QLatin1Char('/')) {
            if (dots == 1 || dots == 2 || before == QLatin1Char('/'))
                return false;
            dots = 0;
            inName = false;
        } else if (!inName) {
            if (c == QLatin1Char('.')) {
                ++dots;
            } else {
                inName = true;
                dots = 0;
            }
        }
        before = c;
    }
    return dots != 1 && dots != 2;
}

// The folder of a clean absolute path: up to its last separator, which stays
// when it ends the root ("/", "C:/").
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const bool root = slash == 0 || (slash == 2 && path.at(1) == QLatin1Char(':'));
    return path.left(root ? slash + 1 : slash);
}
} // namespace

FilePaths absoluteFilePaths(const QString &path, const QString &currentDir)
{
    if (isCleanAbsolute(path))
        return {path, folderOf(path)};
    const QFileInfo file(QDir(currentDir), path);
    return {file.absoluteFilePath(), file.absolutePath()};
}

FilePaths absoluteFilePaths(const QFileInfo &file)
{
    const QString path = file.filePath();
    if (isCleanAbsolute(path))
        return {path, folderOf(path)};
    return {file.absoluteFilePath(), file.absolutePath()};
}

bool FileExistence::exists(const FilePaths &paths)
{
    if (paths.folder != m_folder || m_folder.isNull()) {
        m_folder = paths.folder;
        m_folderThere = QFileInfo(m_folder).isDir();
    }
    return m_folderThere && QFileInfo::exists(paths.file);
}
