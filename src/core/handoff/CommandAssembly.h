#pragma once

#include "rows/FileSnapshot.h"
#include "settings/ExecutableProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The command lines for a batch of files under a profile: files in order, each
// included file's templates in ascending tag order, numbered by the file's
// position from 0. A template whose tag contains a category keyword ("dis",
// "fun", "vec", "ten", the first found deciding alone) yields its line only when
// the file has that category switched on. In each template "~int~" goes in
// first, so the interface text, itself a template from the settings, may hold
// placeholders; "~file~", "~dir~" and "~num~" follow in this order, but text that
// a replacement brought in is data: a file named "shot~num~.exr" keeps its name.
//
// A series row gives the lines its files would give as rows of their own, in
// number order, numbered as they would be, unless a template holds a series
// placeholder ("~first~", "~last~", "~start~", "~end~", "~count~", "~pattern~"):
// such a template gives one line for the whole row, where "~file~" is the first
// file and "~num~" the first file's number. For a row of one file the series
// placeholders stand for that file. Rows after a series row are numbered on
// after its last file.
// When sources is given, it receives the file index of each line.
QStringList assembleCommandLines(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                                 QList<int> *sources = nullptr);

// A file handed over: its path and step (the number in its name without leading
// zeros; empty when it has none).
struct BatchFile
{
    QString path;
    QString step;
    QString part; // the part number of a file of a time x part series; else empty
};

// The lines with what they came from, and the files handed over: those of the
// included rows that gave at least one line, in the order of the lines.
struct AssembledBatch
{
    QStringList lines;
    QList<int> sources; // the row of each line; -1 for a HEAD or TAIL line
    QList<BatchFile> files;
    // The series rows with gaps whose lines hand over a range (~start~, ~end~)
    // and name neither the gaps (~frames~, ~missing~) nor a series file: the
    // program is likely to read the gaps as files.
    QList<int> hiddenGaps;

    // Asked for bytes alone: the lines as the session file holds them, each
    // followed by "\n", exactly as SessionFile::content() encodes them, but built
    // straight into one buffer piece by piece (a template's text, a file's path);
    // lines and sources stay empty, and so do files without HEAD or TAIL lines. Not complete when a
    // piece would not go in as it is (a line break, a character the system encoding lacks): the
    // lines, assembled then, tell which line and why.
    QByteArray bytes;
    int lineCount = 0;
    bool bytesComplete = false;
};

// Those rows, worked out without making the lines (for marking them as the
// list changes).
QList<int> rowsWithHiddenGaps(const ExecutableProfile &profile, const QList<FileSnapshot> &rows);

// What the user is told of such a row: its text and its gaps, in one line.
QString hiddenGapsText(const FileSnapshot &row);

// The command lines as assembleCommandLines() gives them, and around them, once
// when there is any line at all, the profile's HEAD lines before and its TAIL
// lines after, each in tag order whatever the switches. In those "~count~" is the
// number of files handed over, "~first~" and "~last~" the first and the last of
// them, "~dir~" the folder of the first; "~manifest~", in any line, is
// manifestPath.
AssembledBatch assembleBatch(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                             const QString &manifestPath = QString(), bool bytesOnly = false);

// A file whose lines would not read back as written: a template that gives it
// a line puts "~file~" or "~dir~" between double quotes or between single
// quotes, and the file's name or folder holds that quote character, which would
// end the quoted text there and make the rest of the name other words (another
// file), or drop the file. A ' inside double quotes is a plain character.
struct QuotingProblem
{
    int file = -1; // the index of the first such file; -1: none
    QString problem;
};
QuotingProblem quotingProblem(const ExecutableProfile &profile, const QList<FileSnapshot> &files);
// Every such file, in order, up to most of them (-1: all).
QList<QuotingProblem> quotingProblems(const ExecutableProfile &profile,
                                      const QList<FileSnapshot> &files, int most = -1);

// Whether files of a type give any line under the profile: it has templates for
// the type. (The switches of a file may still leave all of them out.)
bool profileHasCommandsFor(const ExecutableProfile &profile, const QString &typeName);
