#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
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

// Removes the session files of an extension that earlier runs left, once they
// are older than clearedAfter. Any directory entry counts, a symbolic link too:
// an old link is removed, its target never. Folders and what cannot be removed
// (still open elsewhere) stay and keep their names taken. Does nothing for an
// extension that extensionProblem() refuses.
void clearOld(const QString &sessionDir, const QString &fileExt,
              const QDateTime &now = QDateTime::currentDateTimeUtc());

// The lowest number whose name no directory entry holds (a dangling link holds
// its name too), or -1 when all are taken or the extension is refused.
int firstFree(const QString &sessionDir, const QString &fileExt);

// The number a write would take right after clearOld(), worked out without
// touching anything (what a preview shows); -1 when none would be free.
int firstFreeAfterClearing(const QString &sessionDir, const QString &fileExt,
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

struct Result
{
    enum Status { Written, AllNamesTaken, Failed };
    Status status = Failed;
    QString path;  // the file written, or the one that failed
    QString error; // why it failed
};

// Writes the content into the first free session file. The file is created
// exclusively, so neither a file another instance made in the meantime nor the
// target of a link is ever written: that name is passed over. A write that fails
// leaves no file behind and says why, in the system's words. A refused extension
// fails with its problem and no path.
Result write(const QString &sessionDir, const QString &fileExt, const QByteArray &content);

} // namespace SessionFile
