#pragma once

#include "handoff/CommandAssembly.h"
#include "settings/ExecutableProfile.h"

#include <QList>
#include <QString>

class FileExistence;

// What the file list amounts to under a profile, for the user to read before OK.
struct FileListSummary
{
    int rows = 0;
    int included = 0;
    int includedWithoutLines = 0; // included rows whose type has no command
    // Per row: the profile has no command for the row's type, so it adds no line
    // whatever its switches say.
    QList<bool> withoutCommands;
    int missing = 0; // files that do not exist (they are handed over all the same)
    // The files the rows stand for: a series row counts each of its files.
    bool seriesRows = false;
    int files = 0;
    int includedFiles = 0;
};

// profile may be null (no profile chosen): then no row is said to lack commands.
// missing says per row whether its file does not exist; empty: all do.
FileListSummary summarizeFileList(const QList<FileSnapshot> &rows, const ExecutableProfile *profile,
                                  const QList<bool> &missing = {});

// The file list's title: "Selected Files :" and the counts of rows, e.g.
// "Selected Files : 40, 38 included, 2 without a command, 1 missing"; where series
// rows are, the files too, as "Selected Files : 1, 1 included (98 files)" or
// "Selected Files : 3, 2 included (150 files, 100 included)".
QString fileListTitle(const FileListSummary &summary);

// The tooltip of a row whose file does not exist: its path and what happens.
QString missingFileToolTip(const QString &path);

// What a run says of the files that do not exist: count of them, the first few
// of which are named; empty when there are none.
QString missingFilesText(const QStringList &named, int count);
// How many missingFilesText names.
constexpr int missingFilesNamed = 3;

// The files of a row that do not exist, every file of a series row looked at:
// how many, and the paths of the first ones until named holds atMost. Rows in
// turn may share an existence, which looks at each run of one folder's files
// once (see FileExistence).
int missingFilesOf(const FileSnapshot &row, QStringList &named, int atMost = missingFilesNamed,
                   FileExistence *existence = nullptr);

// How each row's name is marked: the files of the row that do not exist (every
// file of a series row; for other rows plainMissing tells), or a series row's
// gaps that its lines hide behind a range (see rowsWithHiddenGaps). The tooltip
// of a marked series row says which; a row of one file needs none (its mark
// is the missing file's).
struct RowMarks
{
    QList<bool> marked;
    QStringList toolTips;
    int missingFiles = 0;
};
RowMarks rowMarks(const QList<FileSnapshot> &rows, const ExecutableProfile *profile,
                  const QList<bool> &plainMissing);

// The tooltip of a row whose type has no command under the profile.
QString withoutCommandsToolTip(const QString &profileName, const QString &typeName);

// The mark of a row of this type under the profile: the tooltip above when the
// profile has no command for the type, else empty (also without a profile).
QString withoutCommandsMark(const ExecutableProfile *profile, const QString &typeName);

// What a drop passed over, for the status line; empty when nothing was.
QString passedOverText(int folders, int notLocal);
