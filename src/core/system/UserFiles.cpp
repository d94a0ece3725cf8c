#include "UserFiles.h"

#include "system/BoundedRead.h"
#include "system/Platform.h"

#include <QDir>

namespace UserFile {

QString inTheWay(const QString &path)
{
    const Platform::Entry entry = Platform::entryAt(path);
    switch (entry.kind) {
    case Platform::EntryKind::None:
    case Platform::EntryKind::File:
        return QString();
    case Platform::EntryKind::Link:
        return QStringLiteral("a symbolic link (to %1)")
            .arg(QDir::toNativeSeparators(entry.linkTarget));
    case Platform::EntryKind::Folder:
        return QStringLiteral("a folder");
    case Platform::EntryKind::Fifo:
        return QStringLiteral("a FIFO");
    case Platform::EntryKind::Device:
        return QStringLiteral("a device");
    case Platform::EntryKind::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

QString writeRefusal(const QString &path)
{
    const QString holder = inTheWay(path);
    if (holder.isEmpty())
        return QString();
    // As a read of a folder is refused.
    if (holder == QLatin1String("a folder"))
        return QStringLiteral("It is a folder, not a file.");
    return QStringLiteral("It is %1, not a regular file, and Dropvane writes nothing in its place.")
        .arg(holder);
}

QString lockInTheWay(const QString &path)
{
    const Platform::Entry entry = Platform::entryAt(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (entry.kind == Platform::EntryKind::Link) {
        return QStringLiteral("the lock file %1 is a symbolic link (to %2), which no Dropvane "
                              "makes; remove it")
            .arg(shown, QDir::toNativeSeparators(entry.linkTarget));
    }
    const QString holder = inTheWay(path);
    if (holder.isEmpty())
        return QString();
    return QStringLiteral("the lock file %1 is %2; remove it").arg(shown, holder);
}

bool read(const QString &path, qint64 limit, QByteArray *bytes, QString *error)
{
    return readRegularFile(path, limit, bytes, error);
}

WholeFileSave save(const QString &path, const QByteArray &content)
{
    // Checked, the name holds nothing or a regular file: the save's temporary goes
    // beside it, and its rename replaces the entry itself.
    const QString refusal = writeRefusal(path);
    if (!refusal.isEmpty()) {
        WholeFileSave refused;
        refused.error = refusal;
        return refused;
    }
    return saveWholeFile(path, content);
}

} // namespace UserFile
