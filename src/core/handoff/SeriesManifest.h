#pragma once

#include "handoff/CommandAssembly.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The viewer's own series file for a batch: the files handed over, in order, with
// their times, in the format a profile's FILECMD "manifest" names. ParaView
// reads "series" (JSON), VTK readers "pvd" (an XML collection), VisIt "visit" (a
// list of names).
namespace SeriesManifest {

// Whether the format is one of the three (else no series file is written).
bool known(const QString &format);

// The extension of the file: "series" after the data's own extension
// ("vtu.series", as ParaView picks its reader by it), "pvd" or "visit".
QString extension(const QString &format, const QList<BatchFile> &files);

// Where it goes beside the data: the folder of the first file, named after its
// series ("res_####.vtu" gives "res.vtu.series", "res.pvd", "res.visit").
QString besideData(const QString &format, const QList<BatchFile> &files);

// The file's text. A file's time is its step, or its place in the batch when its
// name has no number; files in folder (the series file's own) are named
// relative to it, the others by their absolute paths. A name that the format
// cannot carry (a control character in XML, a line break in a list) leaves the
// bytes empty and says why.
struct Text
{
    QByteArray bytes;
    QString problem;
    int file = -1; // the file the problem is with
};
Text text(const QString &format, const QList<BatchFile> &files, const QString &folder);

// Whether the file at path is one this tool wrote in that format (a series file
// beside the data replaces no other).
bool writtenHere(const QString &path, const QString &format);

} // namespace SeriesManifest
