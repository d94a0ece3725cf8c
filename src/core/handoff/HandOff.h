#pragma once

#include "handoff/CommandAssembly.h"
#include "settings/ExecutableProfile.h"
#include "system/StartPlace.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A warning for the user: what went wrong, and the row it concerns when there is one.
struct HandOffWarning
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::PlainText;
    int row = -1; // index into the rows of the request; -1: none
};

// What OK has to go on.
struct HandOffRequest
{
    std::optional<ExecutableProfile> profile; // the working profile; none without profiles
    QList<FileSnapshot> rows;                 // every file of the list, in list order
    bool hostedMode = false;
    QString executable; // the chosen executable; empty when none is chosen
    QString sessionDir; // the per-user folder
    // The lines printed as hosted mode prints them, whatever the profile's way,
    // and nothing else: no session file name is looked for (--print).
    bool printOnly = false;
    // The lines are wanted as the bytes handed over alone (OK, the scripts' runs),
    // not as texts (the preview): except for the direct way, the plan's bytes are
    // then built without its lines and lineRows, which stay empty.
    bool bytesOnly = false;
};

// How the lines reach the executable.
enum class HandOffWay {
    SessionFile,    // written to a session file that the arguments name
    Arguments,      // one argument per line ("NA")
    StandardOutput, // printed, for the host; nothing is started
};

// What OK would do, worked out without touching anything. A refused plan keeps
// what was worked out before the refusal (the lines, for one).
struct HandOffPlan
{
    enum class Outcome {
        Nothing, // an empty list, or no profile: OK does nothing at all
        Refused, // warning says why
        Ready,
    };
    Outcome outcome = Outcome::Nothing;
    HandOffWarning warning; // when refused

    HandOffWay way = HandOffWay::SessionFile;
    QString executable;    // made absolute; empty for standard output
    QString program;       // the program text handed to the system
    QStringList arguments; // for the session-file way, "~file~" still stands for the file
    QString sessionDir;    // the session-file way (and standard output, whose old files go)
    QString fileExt;
    // The session file carrying out the plan would write, absolute: the lowest
    // number whose name is free once the old files of the extension are gone (the
    // folder's permission tells whether they can go; a file held open on Windows
    // is only found by trying). Empty for the other ways.
    QString sessionFile;
    QStringList lines;
    // The profile's working folder and environment, "~dir~" made the folder of
    // the first file handed over; empty for standard output.
    StartPlace place;
    QList<int> lineRows;    // the row each line came from; -1 for a HEAD or TAIL line
    QList<BatchFile> files; // the files handed over
    // The batch's series file (FILECMD "manifest"): its format (empty: none), the
    // path the lines name, whether that is beside the data, and its bytes.
    QString manifestFormat;
    QString manifestFile;
    bool manifestBesideData = false;
    QByteArray manifestBytes;
    // What the user should know that stops nothing (gaps a range hides, a series
    // file that could not go beside the data), one a line.
    QStringList notes;
    // What the lines were made of, to make them again should the series file
    // take another name when written (another instance took the planned one).
    ExecutableProfile profile;
    QList<FileSnapshot> rows;
    QByteArray bytes; // the session file's or standard output's bytes

    // The arguments the program gets when the session file is at sessionFile.
    QStringList argumentsFor(const QString &sessionFile) const;
    // The profile's arguments with "~manifest~" replaced by the series file.
    QStringList withManifest(const QStringList &profileArguments) const;
};

// The profiles whose session-file extension could name a file outside the
// per-user folder, each with why, one a line; empty when there are none.
QString unusableSessionExtensions(const QList<ExecutableProfile> &profiles);

// What the user is told at start of the profiles of the settings file at
// settingsPath whose extension OK refuses; empty when there are none.
QString unusableExtensionsReport(const QString &settingsPath,
                                 const QList<ExecutableProfile> &profiles);

// Works out what OK does with these rows, every refusal included: it looks at
// the per-user folder, but writes, deletes and starts nothing.
HandOffPlan planHandOff(const HandOffRequest &request);

// For scripts that skip rather than stop: leaves out of the request, as a
// cleared include box does, every row the plan refuses for what its lines would
// carry (a quote character that its template puts around the name, a line break,
// a character the system's encoding lacks), and says why for each, in row order.
// The other rows keep their numbers; refusals of the whole batch stay the plan's.
QList<HandOffWarning> leaveOutRefusedRows(HandOffRequest &request);

// The profile OK works with, as an index into profiles: the host always works
// with the first, the user with the one selected. -1 when there is none.
int workingProfileIndex(const QList<ExecutableProfile> &profiles, int selected, bool hostedMode);

// The profile a request from the window carries: the working one. Without
// profiles the host gets an empty one, which gives no lines to print.
std::optional<ExecutableProfile> requestProfile(const QList<ExecutableProfile> &profiles,
                                                int selected, bool hostedMode);

// Why OK refuses in hosted mode before planning: the host works with the first
// profile, which must be its own (its name contains "Keldra"). None outside
// hosted mode, when it is, or when there are no profiles.
std::optional<HandOffWarning> hostedProfileRefusal(const QList<ExecutableProfile> &profiles,
                                                   bool hostedMode);
// The same refusal as one line for the host's log and the settings status,
// naming the settings file and its first profile; empty when there is none.
QString hostedProfileProblem(const QString &settingsPath, const QList<ExecutableProfile> &profiles,
                             bool hostedMode);

// The profile's working folder and environment for a batch whose first file
// handed over is in folder: "~dir~" becomes that folder, a relative working
// folder is taken from the current folder.
StartPlace profileStartPlace(const ExecutableProfile &profile, const QString &folder);

// Why a profile's start place cannot be used (a working folder that does not
// exist, a variable name the system cannot take), for the user; empty when it
// can.
QString startPlaceProblem(const ExecutableProfile &profile, const StartPlace &place);

// What OK says when every session file name is taken.
HandOffWarning allSessionFilesTaken();

// The text a POSIX shell reads back as this one word.
QString shellQuoted(const QString &word);

// How carrying out a plan ended.
struct HandOffResult
{
    enum class Status { Started, Printed, Failed };
    Status status = Status::Failed;
    HandOffWarning warning;  // when it failed
    QString sessionFile;     // the file written, when the program started (else removed)
    QString manifestFile;    // the series file written, when there is one
    bool startTried = false; // the program's start was tried (and, when failed, failed)
    // When it failed past mending (the lines went to standard output only in
    // part): the code the process ends with once the user is told; else -1.
    int exitCode = -1;
};

// Carries out a ready plan through the seams to the system: clears old session
// files, takes a free name, writes, then starts the program or prints the lines.
// Ending the process is left to the caller.
HandOffResult executeHandOff(const HandOffPlan &plan);
