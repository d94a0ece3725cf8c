#pragma once

#include "rows/FileSnapshot.h"

#include <QList>

// The file list's rows reordered or regrouped as data, the same for the window
// and the runs without one. A row's type, include box and switches go with it,
// and with every file of a series.

// The rows in natural order of their paths, by name first (a series row by its
// first file): the window's Sort by Name and the scripts' --sort name.
QList<FileSnapshot> sortedRows(const QList<FileSnapshot> &rows);
// The same as positions: entry i is the row that comes i-th.
QList<int> sortedRowOrder(const QList<FileSnapshot> &rows);

// Every series row turned back into rows of its files, in number order, in its
// place.
QList<FileSnapshot> ungroupedRows(const QList<FileSnapshot> &rows);

// The rows' files in series (see findNumberedSeries): files of one folder whose
// rows agree in type, include box and switches share a row; a row stands where
// its first file stood. A series of steps x parts whose axes were swapped keeps
// the swap while its first file does.
QList<FileSnapshot> groupedRows(const QList<FileSnapshot> &rows);

// The rows with the steps and parts of one series row swapped (see
// withAxesFlipped); the others as they are. Grouping again keeps the swap. No
// rows when that row is no such series.
QList<FileSnapshot> withAxesFlipped(const QList<FileSnapshot> &rows, int row);

// What a row's type, include box and switches say, as one text: rows that give
// the same text may share a series.
QString rowKind(const QString &typeName, bool include, bool dis, bool fun, bool vec, bool ten);
