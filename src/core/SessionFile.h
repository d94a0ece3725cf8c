#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Session files hand the command lines to the executable: "tmpSesFile" and a
// four-digit number (0000 to 0999) with the profile's extension, in the per-user
// folder, one line per command.
namespace SessionFile {

constexpr int maxFiles = 1000;

// The session file's path for a number (sessionDir may end in "/").
QString path(const QString &sessionDir, int number, const QString &fileExt);

// Removes the session files of an extension that earlier runs left; a file that
// cannot be removed (still open elsewhere) stays and keeps its name taken.
void clearOld(const QString &sessionDir, const QString &fileExt);

// The lowest number whose name is free, or -1 when all are taken.
int firstFree(const QString &sessionDir, const QString &fileExt);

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
// exclusively, so a file another instance made in the meantime is never
// overwritten: its name is passed over. A write that fails leaves no file behind.
Result write(const QString &sessionDir, const QString &fileExt, const QByteArray &content);

} // namespace SessionFile
