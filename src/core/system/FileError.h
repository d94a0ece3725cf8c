#pragma once

#include <QString>

class QFileDevice;

// Why a write to a file failed, for the user. This Qt reports a failed flush as
// "Unknown error" although the system's reason ("No space left on device") is
// still in errno then; pass errno as it was right after the failed call.
QString writeFailure(const QFileDevice &file, int systemError);

// What the user is told of a file or folder that could not be written: its path
// on one line, the reason on the next.
QString cantWriteText(const QString &path, const QString &reason);

// How saving a whole file went.
struct WholeFileSave
{
    bool saved = false;
    QString error; // why not, for the user
    // The new file was written but could not take the old one's place, which
    // another program may hold open for a moment (Windows): worth trying again.
    bool mayPass = false;
};

// Puts content in place of the file at path as a whole: it is written beside
// it first, and replaces it only once every byte is written. A failed write (a
// full disk) leaves the old file as it was, and no other file, and says why in
// the system's words.
WholeFileSave saveWholeFile(const QString &path, const QByteArray &content);

// Why a lock file could not be taken after a wait, for the user: held by
// another instance (held true), or, when it could not be made, the system's
// reason, found by trying to make it once more.
QString lockFailure(const QString &path, bool held, int waitedMs);
