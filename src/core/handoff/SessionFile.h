#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <chrono>

// Session files hand the command lines to the executable: "tmpSesFile" and a
// four-digit number (0000 to 0999) with the profile's extension, in the per-user
// folder, one line per command.
namespace SessionFile {

constexpr int maxFiles = 1000;

// A session file is cleared only once it is older than this. The child that
// another instance started reads its file a moment after it starts, and on a
// busy machine that moment can be long: a younger file may still be waiting for
// its reader, and clearing it would hand that child this instance's lines.
constexpr std::chrono::minutes clearedAfter{10};

// Why an extension cannot name a session file, or empty text when it can. A
// folder separator or ".." would put the file (and what clearing old files
// removes) outside the per-user folder; a control character makes a name that
// no one can type or see.
QString extensionProblem(const QString &fileExt);

// The session file's path for a number (sessionDir may end in "/"): always a
// name directly in sessionDir. Empty for an extension that extensionProblem()
// refuses.
QString path(const QString &sessionDir, int number, const QString &fileExt);

// The session-file names of one extension in the per-user folder as one listing
// of the folder found them: which are taken, and since when. A value: nothing
// here changes when the folder does. For an extension that extensionProblem()
// refuses it holds no names, and the functions below answer as for a refused
// extension.
class Folder
{
public:
    Folder(const QString &sessionDir, const QString &fileExt);

    const QString &sessionDir() const { return m_sessionDir; }
    const QString &fileExt() const { return m_fileExt; }
    bool usable() const { return !m_entries.isEmpty(); }
    // Whether a directory entry holds the name (a dangling link does).
    bool taken(int number) const;
    // Whether clearing would remove the entry at that time: it is older than
    // clearedAfter and no folder.
    bool clearable(int number, const QDateTime &now) const;
    // Frees a name whose entry was removed.
    void removed(int number);

private:
    struct Entry
    {
        QDateTime modified; // invalid: the name is free
        bool isFolder = false;
    };
    QString m_sessionDir;
    QString m_fileExt;
    QList<Entry> m_entries; // by number; empty for a refused extension
};

// Removes the session files of an extension that earlier runs left, once they
// are older than clearedAfter by the folder's own clock: the time the file system
// stamps on the lock file that clearing makes. now, this process's clock, only
// tells whether anything may be old enough to take the lock for. Any directory
// entry counts, a symbolic link too: an old link is removed, its target never.
// Folders and what cannot be removed (still open elsewhere) stay and keep their
// names taken. The temporaries of writes whose process was killed part-way
// ("tmpSesFile-*.part", of any extension) go by the same rule and under the same
// lock. Does nothing for an extension that extensionProblem() refuses.
// Returns why nothing was cleared when the lock could not be taken (held by
// another instance, or something in its place that none can hold, which is not
// waited for); empty text otherwise.
QString clearOld(const QString &sessionDir, const QString &fileExt,
                 const QDateTime &now = QDateTime::currentDateTimeUtc());
// The same for the folder as listed, which then holds what is left. The folder is
// listed again, under a lock that other instances take to clear too, only when
// the listing shows something to clear by now.
QString clearOld(Folder &folder, const QDateTime &now = QDateTime::currentDateTimeUtc());

// The lowest number whose name no directory entry holds (a dangling link holds
// its name too), or -1 when all are taken or the extension is refused.
int firstFree(const QString &sessionDir, const QString &fileExt);
int firstFree(const Folder &folder);

// The number a write would take right after clearOld(), worked out without
// touching anything (what a preview shows); -1 when none would be free. Ages are
// judged by now: the folder's own clock is read only by writing there.
int firstFreeAfterClearing(const QString &sessionDir, const QString &fileExt,
                           const QDateTime &now = QDateTime::currentDateTimeUtc());
int firstFreeAfterClearing(const Folder &folder,
                           const QDateTime &now = QDateTime::currentDateTimeUtc());

// The lines, each followed by "\n", in the system's 8-bit encoding, no
// byte-order mark; or, when a line cannot be carried as one line, the first such
// line and why: a line break would split it into two commands, and a character
// the system encoding lacks would name another file.
struct Content
{
    QByteArray bytes;
    int badLine = -1; // -1: every line fits
    QString problem;
};
Content content(const QStringList &lines);

// Appends pieces of lines to a session file's bytes as content() encodes whole
// lines; refuses (appending nothing) a piece that holds a line break or that
// the system encoding cannot carry. Pieces are encoded alone: a surrogate pair
// split between two is refused too, where content() of the whole line takes it.
class PieceEncoder
{
public:
    PieceEncoder();
    bool append(QByteArray &bytes, QStringView piece);

private:
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    bool m_readBack;
    QString m_decoded;
};

struct Result
{
    enum Status { Written, AllNamesTaken, Failed };
    Status status = Failed;
    QString path;  // the file written, or the one that failed
    QString error; // why it failed
};

// Writes the content into the first free session file. It is written under a
// temporary name in the folder and takes its session-file name only when
// complete, never replacing an entry: neither a file another instance made in the
// meantime nor a link is ever written, that name is passed over. A write that
// fails, or an interrupt or termination signal while writing (see
// Platform::RemovedOnInterrupt), leaves no file behind; a failure says why, in the
// system's words, under the name the file would have taken. A refused extension
// fails with its problem and no path.
Result write(const QString &sessionDir, const QString &fileExt, const QByteArray &content);
// The same, passing over the names the folder's listing showed taken.
Result write(const Folder &folder, const QByteArray &content);

// Writes the content as the file at path, complete or not at all, through a
// temporary file in its folder. An entry already at path is never written
// through: it is replaced only when mayReplace and it is a regular file, else
// the write fails (Result::AllNamesTaken when something is there).
Result writeFile(const QString &path, const QByteArray &content, bool mayReplace);

} // namespace SessionFile
