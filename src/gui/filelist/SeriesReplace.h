#pragma once

#include <QString>

struct FileGroup;
class QWidget;

// A file chosen through a row's name button takes that row's place. For a
// series row that would drop every file of the series at once, with no way
// back: the dialog says so, and the user is asked first, with the choice of
// adding the file as a row of its own instead.

enum class SeriesReplaceAnswer { Replace, Add, Cancel };

// The caption of a row's file dialog: a plain row's as it has always been, a
// series row's naming what it replaces.
QString browseDialogCaption(const FileGroup *series);

// The question for a series row, as "Replace the 98 files of res_####.vtu with
// res_0005.vtu?".
QString seriesReplaceQuestion(const FileGroup &series, const QString &chosen);

// Replace for a plain row (series null), without a question; else the answer.
SeriesReplaceAnswer askBeforeReplacingSeries(QWidget *parent, const FileGroup *series,
                                             const QString &chosen);
