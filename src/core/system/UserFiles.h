#pragma once

#include "system/FileError.h"

#include <QByteArray>
#include <QString>

class QFile;

// The one rule for every file the tool writes in the per-user folder (the state
// file, Recent.xml and its backups, the lock files, the session files and their
// temporaries): it is written only as a regular file there. A link, FIFO, device
// or folder that holds one of these names is never written through or opened for
// writing: a link would carry the write to a file elsewhere (a save puts its
// temporary beside the link's target and replaces the target), and a FIFO would
// block the open until someone reads it. Temporaries are made in the folder
// itself.
namespace UserFile {

// What holds the name at path, in words for a message ("a symbolic link (to
// /etc/x)", "a FIFO", "a device", "a folder", "not a regular file"), when it is
// something the tool does not write; empty when nothing holds it or a regular
// file does.
QString inTheWay(const QString &path);

// Why the tool will not write the file at path, for the user, as a sentence
// that follows the file's name; empty when it may write there.
QString writeRefusal(const QString &path);

// Why no instance could ever take the lock file at path, for the user; empty
// when one could. Waiting for such an entry would be in vain, and opening a FIFO
// to read who holds the lock would never return.
QString lockInTheWay(const QString &path);

// The bytes of the regular file at path, at most limit of them, read without
// waiting (see readRegularFile()); a link to a regular file is read too, as
// reading leaves its target as it was.
bool read(const QString &path, qint64 limit, QByteArray *bytes, QString *error);

// Puts content in place of the file at path as a whole (see saveWholeFile()),
// only where writeRefusal() has nothing against it: its temporary is made
// beside it, in the per-user folder.
WholeFileSave save(const QString &path, const QByteArray &content);

} // namespace UserFile
