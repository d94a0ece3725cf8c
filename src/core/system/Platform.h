#pragma once

#include "system/DriveMap.h"
#include "system/MenuEntries.h"
#include "system/StartPlace.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// What differs between platforms. CMake picks the one implementation that fits,
// so callers never test the platform themselves.
namespace Platform {

// The current user's mapped network drives; empty where there are none.
DriveMap mappedDrives();

// A settings file that a developer's checkout provides, consulted before the one
// beside the executable; empty where there is none.
QString developerSettingsFile();

// The file-dialog filter that shows the executables the tool can start.
QString executableFileFilter();

// The program text that starts the executable at an absolute path.
QString programText(const QString &absolutePath);

// Why the system would refuse to start a program with these arguments because
// they are too long, or empty text when they fit.
QString argumentsProblem(const QString &program, const QStringList &arguments);

// The arguments after the program name, in order, as the system hands them:
// bytes, still to be checked as file names, or (where argv comes in a lossy
// 8-bit code page, and the wide command line is read instead) text already.
struct SystemArguments
{
    QList<QByteArray> bytes;
    QStringList texts;
};
SystemArguments commandLineArguments(int argc, char *argv[]);

// Puts a harmless file in place of standard input, output or error when one is
// closed, so that no file the tool opens takes their numbers; writing to such a
// stream still fails, as it did while it was closed.
void reopenClosedStandardStreams();

// Has standard input read as the bytes that were sent. (Windows would turn CR LF
// into LF, and end the input at a Ctrl+Z byte.)
void readStandardInputAsBytes();

// When the directory entry at path was last modified: for a symbolic link the
// link's own time, not its target's. Invalid when no entry has that name; a
// dangling link is an entry.
QDateTime entryModified(const QString &path);

// A directory entry as entryModified() sees it: its own time, and whether it is a
// folder itself (a link to one is no folder).
struct EntryState
{
    QDateTime modified; // invalid: no entry holds the name
    bool isFolder = false;
};

// The entries that hold these names (bare names, in the order given) in folder,
// learnt from one listing of the folder instead of a look-up per name, each name
// matched as the file system matches names. Where the folder cannot be listed
// but its entries can be looked up, they are looked up one by one.
QList<EntryState> folderEntries(const QString &folder, const QStringList &names);

// What a directory entry is, looked at itself (a link is not followed).
enum class EntryKind {
    None, // no entry holds the name
    File, // a regular file
    Folder,
    Link, // a symbolic link (or another reparse point), dangling or not
    Fifo,
    Device,
    Other, // a socket, say
};
struct Entry
{
    EntryKind kind = EntryKind::None;
    QString linkTarget; // for a link, where it points
};
Entry entryAt(const QString &path);

// Opens the file at path for reading only when it is a regular file (through a
// link only where followLinks), and never waits: a FIFO put in its place since a
// look would block the open until someone writes to it. On failure, error says
// why for the user.
bool openRegularFile(QFile &file, const QString &path, bool followLinks, QString *error);

// An entry of a folder whose name the file-name encoding cannot carry: read as
// text it would name another entry, or none, so Qt's listings leave it out.
struct UndecodableEntry
{
    QByteArray name;       // the name's bytes
    bool isFolder = false; // a folder, or a link to one
};
// The entries of folder with such names, hidden ones (a leading dot) left out;
// empty where names are text anyway (Windows) or the folder cannot be listed.
QList<UndecodableEntry> undecodableEntries(const QString &folder);

// How giving a file another name ended.
enum class Renamed {
    Done,
    NameTaken, // an entry holds the new name already: it is left as it was
    Failed,
};

// Gives the file at from the name to, in the same folder, only where no entry
// (a dangling link included) holds that name: an entry made there in the
// meantime, by another instance, is never replaced. On failure, error says why
// in the system's words.
Renamed renameWithoutReplacing(const QString &from, const QString &to, QString *error);

// While one lives, an interrupt (SIGINT), a termination request (SIGTERM), a
// hang-up (SIGHUP), a quit (SIGQUIT) or a broken pipe (SIGPIPE) removes the file
// at path and ends the process with 128 plus the signal's
// number, as shells report a program ended by it. Where there are no such
// signals it does nothing.
class RemovedOnInterrupt
{
public:
    explicit RemovedOnInterrupt(const QString &path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt &) = delete;
    RemovedOnInterrupt &operator=(const RemovedOnInterrupt &) = delete;
};

// Whether the encoder of the system's 8-bit encoding reports every character it
// cannot carry. Where it may put a substitute in its place and report nothing,
// only reading the bytes back shows the loss.
bool systemEncoderReportsLosses();

// Starts a program that runs on after the tool has ended, in a session of its
// own, with the tool's working folder, environment (but for the variables named
// in leftOut) and standard streams, and tells whether it started (a program that
// cannot be run did not). The place, when it says so, gives another working
// folder and changes to the environment. Nothing waits for it to end.
bool startDetached(const QString &program, const QStringList &arguments,
                   const QStringList &leftOut = {}, const StartPlace &place = {});

// Why the system would refuse to run the executable file at path as a program
// although it may be executed: its first bytes are neither a program's nor a
// script's "#!" line. Empty when they are, or where the platform does not tell
// programs by their first bytes.
QString unrunnableContent(const QString &path);

// Why the window cannot open here, in one line for the user (no display to
// show it on); empty when it can, or when the platform cannot tell.
QString missingDisplay();

// Whether the window takes the square application icon of the desktop entry
// (where the program file carries no icon of its own).
bool usesDesktopIcon();

// Why this process's command line may have been cut at the system's length
// limit, losing the files past it (Windows takes 32,767 characters); empty when
// it is well within the limit, or where the system refuses a longer one instead.
QString commandLineCutShort();

// When this process began, in nanoseconds on a clock that every process of the
// machine shares, as the system recorded it at its creation (so before the
// program's libraries were loaded, which takes each start its own time).
qint64 processStartedAt();

// The name of the local server through which starts of the window for this
// per-user folder and key reach the one that is open: a socket in the per-user
// folder, or where the system has no such sockets a named pipe. Empty where no
// name fits (a socket path beyond the system's length limit).
QString localServerName(const QString &sessionDir, const QString &key);

// Where the freedesktop file managers (Dolphin, Nemo, Thunar, Nautilus) read
// the current user's context-menu entries; empty where there are none.
IntegrationPlaces fileManagerPlaces();

// The system shell's own ways to hand files to the program, for the current
// user: on Windows a Send To shortcut and a verb per profile for each of these
// file name extensions (".png"); nothing elsewhere (the file managers' entries
// are files, see FileManagerActions.h). An earlier call's verbs and shortcut are
// replaced; with remove, only removed.
IntegrationReport integrateShell(const QString &programPath, const QList<MenuEntry> &entries,
                                 const QStringList &extensions, bool remove);

} // namespace Platform
