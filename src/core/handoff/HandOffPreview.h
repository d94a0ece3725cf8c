#pragma once

#include "handoff/HandOff.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What OK would do with a request now, for the user to see before it happens;
// worked out without writing, deleting or starting anything.
struct HandOffPreview
{
    // The lines one file of the list gives; they follow each other in the list.
    struct Group
    {
        int row = -1;      // index into the rows of the request
        QString filePath;  // a series row: its pattern, range, count and gaps
        int firstLine = 0; // index into lines
        int lineCount = 0;
    };

    QString profileLabel; // "NN.name"; empty without profiles
    // Ready: OK would hand over as shown. Refused: OK would raise warning instead.
    // Nothing: OK would do nothing at all, warning says why.
    HandOffPlan::Outcome outcome = HandOffPlan::Outcome::Nothing;
    HandOffWarning warning;

    // When ready: how the lines go, and what the system is asked to start.
    HandOffWay way = HandOffWay::SessionFile;
    QString program;       // empty when nothing is started (standard output)
    QStringList arguments; // as the program gets them, the lines too for "NA"
    int ownArguments = 0;  // the profile's own arguments, at the front of arguments
    QString sessionFile;   // the file OK would write; empty for the other ways
    StartPlace place;      // the profile's working folder and environment
    QString manifestFile;  // the series file OK would write; empty: none
    QString manifestText;  // and what it would hold
    QStringList notes;     // what the user should know, which stops nothing

    int rows = 0;
    int rowsIncluded = 0;
    // The bytes handed over: the session file's or standard output's; for "NA",
    // the lines' arguments in the system's encoding. 0 unless ready.
    qint64 bytes = 0;
    QStringList lines; // listed whenever there are any, a refusal too
    QList<Group> groups;
};

// What OK would do with the request: its plan (see planHandOff), as the user
// sees it. A refusal given (the hosted-mode one, which OK raises before
// planning) is shown in place of the plan.
HandOffPreview previewHandOff(const HandOffRequest &request, const QString &profileLabel,
                              const std::optional<HandOffWarning> &refusal = std::nullopt);

// A ready preview as text, one entry a line, as --dry-run prints it: the way,
// the program, its arguments as the system gets them (shell-quoted where needed,
// the session file's path in place of "~file~", the lines too for "NA"), the
// session file ("none" for the other ways), the working folder and the
// environment's changes when the profile sets them, the number of lines, then
// the lines.
// session file ("none" for the other ways), the series file when there is one,
// the number of lines, then the lines; then, with a series file, the number of
// its lines and its text.
QStringList previewText(const HandOffPreview &preview);

// The working folder the program would start in, as the preview shows it: the
// profile's, or that the tool's own is kept.
QString previewWorkingFolderText(const HandOffPreview &preview);

// The profile's changes to the environment, one a line as a POSIX shell would
// read them back ("NAME=value", "unset NAME"); empty when there are none.
QStringList previewEnvironmentText(const HandOffPreview &preview);

// What a ready preview tells beside the lines, for the window: its notes, and
// the series file's path and text (its first lines); empty when there is none.
QString previewNotesText(const HandOffPreview &preview);

// How the lines go, in a few words.
QString handOffWayText(HandOffWay way);

// "4 rows, 3 included; 9 lines, 312 bytes" (no bytes unless ready).
QString previewCountsText(const HandOffPreview &preview);

// The profile's own arguments as a POSIX shell would read them back; for "NA",
// the lines that follow them are left out (they are listed apart).
QString previewArgumentsText(const HandOffPreview &preview);

// The text with its control characters made visible, each named between
// mathematical angle brackets (U+27E8, U+27E9): LF, CR, TAB, else its code in
// hex ("1B"). A line break in a file name shows where it is, and a list row stays
// one line high.
QString visibleText(const QString &text);

// The lines as a text, each ended by a line feed, as a session file has them.
QString linesText(const QStringList &lines);

// The lines as a file of them holds them: each ended by a line feed, in the
// system's encoding, as a session file.
QByteArray linesFileContent(const QStringList &lines);
