#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// How much the tool reads of a file before it gives up on it: far above any file
// it is meant to read, low enough that a wrong file (a device, a log) is refused
// before it fills the memory.
namespace ReadLimit {

// A settings file, Recent.xml and its backups, the file to --check.
constexpr qint64 documentBytes = 64LL * 1024 * 1024;
// A --files-from list: its bytes, and the names in it.
constexpr qint64 listBytes = 256LL * 1024 * 1024;
constexpr qsizetype listNames = 2000000;

} // namespace ReadLimit

// The bytes of the file at path, when it is a regular file (or, where
// followLinks, a link to one) of at most limit bytes. Nothing else is read, and
// the open never waits: a pipe would block the open or the read for as long as no
// one writes to it, and a device may never end. error says why not, for the user.
bool readRegularFile(const QString &path, qint64 limit, QByteArray *bytes, QString *error,
                     bool followLinks = true);

// The bytes of an open stream up to its end, when they are at most limit; reading
// stops as soon as there are more.
bool readStreamToEnd(QIODevice &device, qint64 limit, QByteArray *bytes, QString *error);

// A limit in bytes for a message: "64 MB", "16 bytes".
QString byteLimitText(qint64 limit);
