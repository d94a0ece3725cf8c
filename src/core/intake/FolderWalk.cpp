#include "FolderWalk.h"

#include "intake/IntakeNames.h"
#include "series/NaturalOrder.h"
#include "system/Platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <deque>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// What makes a folder the same folder however it is reached; empty when the
// folder cannot be looked at.
QString folderIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return QString::number(quint64(status.st_dev)) + u':' + QString::number(quint64(status.st_ino));
#else
    return QFileInfo(path).canonicalFilePath();
#endif
}

bool canList(const QFileInfo &folder)
{
#ifdef Q_OS_UNIX
    // Listing needs read permission, looking at the entries search permission.
    return folder.isReadable() && folder.isExecutable();
#else
    return folder.isReadable();
#endif
}

QString childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Whether path lies inside folder (or is it).
bool isInside(const QString &path, const QString &folder)
{
    if (folder.endsWith(u'/'))
        return path.startsWith(folder);
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

} // namespace

QString passedOverText(const PassedOver &item)
{
    switch (item.reason) {
    case PassedOver::NoFolder:
        return QStringLiteral("%1: no such folder").arg(item.path);
    case PassedOver::Unreadable:
        return QStringLiteral("%1: cannot be read").arg(item.path);
    case PassedOver::Loop:
        return QStringLiteral("%1: a link back to %2, not followed").arg(item.path, item.other);
    case PassedOver::WalkedBefore:
        return QStringLiteral("%1: a link to %2, whose files came in already")
            .arg(item.path, item.other);
    case PassedOver::BrokenLink:
        return QStringLiteral("%1: a link to nothing").arg(item.path);
    case PassedOver::NotAFile:
        return QStringLiteral("%1: not a regular file").arg(item.path);
    case PassedOver::Undecodable:
        return item.other.isEmpty()
                   ? QStringLiteral("%1: the name is not valid in the system's encoding of file "
                                    "names, so the program would get another name")
                         .arg(item.path)
                   : QStringLiteral("%1: a folder whose name is not valid in the system's "
                                    "encoding of file names; nothing in it was added")
                         .arg(item.path);
    case PassedOver::Limit:
        return QStringLiteral("%1: stopped after %2 files and folders; the rest was not read")
            .arg(item.path, item.other);
    }
    return item.path;
}

FolderWalk walkFolder(const QString &folder, const std::function<bool(const QString &)> &claims,
                      int entryLimit)
{
    FolderWalk walk;
    const QString start = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(start).isDir()) {
        walk.passedOver.append({PassedOver::NoFolder, start, QString()});
        return walk;
    }

    const NaturalOrder naturalOrder;
    const auto sortedByName = [&](QStringList paths) {
        QStringList sorted;
        sorted.reserve(paths.size());
        for (int index : naturalOrder.sortedOrder(paths, PathOrder::FolderFirst))
            sorted.append(paths[index]);
        return sorted;
    };

    // A folder's real subfolders are walked before links to folders, so that
    // files come in under their own paths and a link to a folder inside the
    // tree is the one found walked already. Both in natural order, so that the
    // same tree always gives the same result.
    std::vector<QString> folders{start}; // a stack: the next folder at the back
    std::deque<QString> linkedFolders;
    QHash<QString, QString> walkedAt; // identity -> path the folder was walked at
    int entries = 0;

    while (!walk.stopped && (!folders.empty() || !linkedFolders.empty())) {
        QString path;
        if (!folders.empty()) {
            path = std::move(folders.back());
            folders.pop_back();
        } else {
            path = std::move(linkedFolders.front());
            linkedFolders.pop_front();
        }

        const QString identity = folderIdentity(path);
        if (identity.isEmpty() || !canList(QFileInfo(path))) {
            walk.passedOver.append({PassedOver::Unreadable, path, QString()});
            continue;
        }
        const auto walked = walkedAt.constFind(identity);
        if (walked != walkedAt.cend()) {
            const bool loop = isInside(path, *walked);
            walk.passedOver.append(
                {loop ? PassedOver::Loop : PassedOver::WalkedBefore, path, *walked});
            continue;
        }
        walkedAt.insert(identity, path);

        QStringList subfolders;
        QStringList links;
        QDirIterator entry(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        while (entry.hasNext()) {
            if (entries == entryLimit) {
                walk.stopped = true;
                break;
            }
            ++entries;
            const QFileInfo info = entry.nextFileInfo();
            const QString entryPath = childPath(path, info.fileName());
            // A shortcut is a file of its own, whatever it points to.
            const bool shortcut = info.isShortcut();
            const bool isLink = info.isSymbolicLink() || info.isJunction();
            if (!shortcut && isLink && !info.exists()) {
                walk.passedOver.append({PassedOver::BrokenLink, entryPath, QString()});
            } else if (!shortcut && info.isDir()) {
                (isLink ? links : subfolders).append(entryPath);
            } else if (shortcut || info.isFile()) {
                if (claims(info.fileName()))
                    walk.claimed.append(entryPath);
                else
                    ++walk.unclaimed;
            } else {
                walk.passedOver.append({PassedOver::NotAFile, entryPath, QString()});
            }
        }
        // Qt's listing leaves these out: each is named, none is silently missing.
        if (!walk.stopped) {
            for (const Platform::UndecodableEntry &odd : Platform::undecodableEntries(path)) {
                if (entries == entryLimit) {
                    walk.stopped = true;
                    break;
                }
                ++entries;
                walk.passedOver.append({PassedOver::Undecodable,
                                        childPath(path, shownBytes(odd.name)),
                                        odd.isFolder ? QStringLiteral("folder") : QString()});
            }
        }
        const QStringList sortedSubfolders = sortedByName(subfolders);
        folders.insert(folders.end(), sortedSubfolders.crbegin(), sortedSubfolders.crend());
        for (const QString &link : sortedByName(links))
            linkedFolders.push_back(link);
    }

    walk.claimed = sortedByName(walk.claimed);
    QStringList passedOverPaths;
    for (const PassedOver &item : std::as_const(walk.passedOver))
        passedOverPaths.append(item.path);
    QList<PassedOver> passedOver;
    for (int index : naturalOrder.sortedOrder(passedOverPaths, PathOrder::FolderFirst))
        passedOver.append(walk.passedOver[index]);
    walk.passedOver = passedOver;
    if (walk.stopped)
        walk.passedOver.append({PassedOver::Limit, start, QString::number(entryLimit)});
    return walk;
}

FolderFiles walkFolders(const QStringList &folders,
                        const std::function<bool(const QString &)> &claims, const QString &baseDir)
{
    FolderFiles files;
    const QDir base(baseDir);
    for (const QString &folder : folders) {
        const FolderWalk walk = walkFolder(base.absoluteFilePath(folder), claims);
        files.claimed += walk.claimed;
        files.unclaimed += walk.unclaimed;
        for (const PassedOver &item : walk.passedOver)
            files.passedOver.append(passedOverText(item));
    }
    return files;
}

QString folderFilesReport(const FolderFiles &files)
{
    const auto count = [](qsizetype n) {
        return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
    };
    QString text = count(files.claimed.size()) + QStringLiteral(" added");
    if (files.unclaimed > 0)
        text += QStringLiteral("; %1 of no declared type left out").arg(count(files.unclaimed));
    if (!files.passedOver.isEmpty()) {
        text += QStringLiteral("; ") + files.passedOver.mid(0, 3).join(QStringLiteral("; "));
        if (files.passedOver.size() > 3)
            text += QStringLiteral(" and %1 more passed over").arg(files.passedOver.size() - 3);
    }
    return text;
}
