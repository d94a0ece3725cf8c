#pragma once

#include "handoff/CommandAssembly.h"
#include "settings/Settings.h"
#include "system/FileError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A batch worth keeping: the settings file it was made with, the profile by
// name, the executable, and the rows in order. A series is kept as its folder
// and pattern, not as a list of files, so that opening it again takes the steps
// that are there then.
//
// The file (".dvnbatch") is XML with attributes only, like the tool's others:
//
//   <DVNBATCH version="1" settings="/home/jo/.config/dropvane/Setting.xml"
//             profile="Viewer" exe="/opt/viewer/bin/viewer">
//       <FILE path="/data/notes.txt" type="Text" include="1" dis="1" fun="1" vec="0" ten="0"/>
//       <SERIES folder="/data/run" pattern="res_####.vtu" steps="0001-0100"
//               type="Mesh" include="1" dis="1" fun="1" vec="0" ten="0"/>
//   </DVNBATCH>
//
// "steps" are the numbers the series had when saved, as ranges of numbers as
// written; opening compares them with the steps found then. "axes" on a SERIES
// is kept as written, for series that vary in more than one place.
namespace BatchFormat {
inline const QString rootElement = QStringLiteral("DVNBATCH");
inline const QString fileElement = QStringLiteral("FILE");
inline const QString seriesElement = QStringLiteral("SERIES");
inline const QString versionAttribute = QStringLiteral("version");
inline const QString settingsAttribute = QStringLiteral("settings");
inline const QString profileAttribute = QStringLiteral("profile");
inline const QString exeAttribute = QStringLiteral("exe");
inline const QString pathAttribute = QStringLiteral("path");
inline const QString folderAttribute = QStringLiteral("folder");
inline const QString patternAttribute = QStringLiteral("pattern");
inline const QString axesAttribute = QStringLiteral("axes");
inline const QString stepsAttribute = QStringLiteral("steps");
inline const QString typeAttribute = QStringLiteral("type");
inline const QString includeAttribute = QStringLiteral("include");
inline const QStringList switchAttributes{QStringLiteral("dis"), QStringLiteral("fun"),
                                          QStringLiteral("vec"), QStringLiteral("ten")};
inline const QString version = QStringLiteral("1");
inline const QString extension = QStringLiteral("dvnbatch");
// The file dialogs' filter.
inline const QString fileFilter = QStringLiteral("Dropvane batches (*.dvnbatch)");
} // namespace BatchFormat

// One row of a batch.
struct BatchRow
{
    QString path;      // a plain file: absolute, "/" separators
    QString folder;    // a series: its folder, absolute, "/" separators
    QString pattern;   // a series: the name with its run of digits as "#"s
    QString axes;      // a series: kept as written; empty for one run of digits
    QStringList steps; // a series: its numbers when saved, as ranges ("0001-0100", "0102")
    QString typeName;
    bool include = true;
    bool dis = true;
    bool fun = true;
    bool vec = false;
    bool ten = false;

    bool isSeries() const { return !pattern.isEmpty(); }
    bool operator==(const BatchRow &other) const
    {
        return path == other.path && folder == other.folder && pattern == other.pattern &&
               axes == other.axes && steps == other.steps && typeName == other.typeName &&
               include == other.include && dis == other.dis && fun == other.fun &&
               vec == other.vec && ten == other.ten;
    }
};

struct Batch
{
    QString settingsFile; // absolute
    QString profile;      // by name
    QString executable;   // empty: none was chosen
    QList<BatchRow> rows;
};

// The batch of these rows: a series row by its folder, pattern and steps.
QList<BatchRow> batchRowsOf(const QList<FileSnapshot> &rows);

// The document of a batch, UTF-8. Why it cannot be written (a name holding a
// character that XML cannot carry) in error, and then empty.
QByteArray batchDocument(const Batch &batch, QString *error);

// The batch a document holds. Null, with the reason in error, for a document
// that is not well-formed, is no batch (another root element), was written by
// a later version, or lacks what a row needs.
std::optional<Batch> parseBatch(const QByteArray &document, QString *error);

// Reads the batch file at path: a regular file of a bounded size. Null, with
// error saying why for the user (naming the file), when it cannot be used.
std::optional<Batch> readBatchFile(const QString &path, QString *error);

// Writes the batch to the file at path whole or not at all; a failure says why.
WholeFileSave saveBatchFile(const QString &path, const Batch &batch);

// The path with the batch file's extension when it has none.
QString withBatchExtension(const QString &path);

// A batch opened against the disk and the settings as they are now.
struct OpenedBatch
{
    QList<FileSnapshot> rows; // the series made again from what matches now
    int profile = -1;         // index into the settings' profiles; -1: not there
    QString executable;
    // What the user is told: steps that came or went, files that are gone,
    // a profile or a type the settings no longer have, another settings file.
    QStringList told;
};

// Opens a batch: every series row takes the files in its folder that match its
// pattern now (steps added since join; steps gone are gaps or shorten it, and
// are told); a plain file that is gone stays, and is told; a type the settings
// no longer declare gives the first type, and is told; so is a profile they no
// longer have, and a settings file other than the one the batch was made with.
OpenedBatch openBatch(const Batch &batch, const Settings &settings, const QString &settingsPath);

// The files in folder whose names are the pattern with a number in place of
// its run of "#": n "#"s take a number of n digits, or a longer one without a
// leading zero (as "%0nd" writes it). As a group, the members in number order;
// no member when none matches.
FileGroup seriesOnDisk(const QString &folder, const QString &pattern);
