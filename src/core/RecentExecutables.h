#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Profile label -> executable paths, newest first.
using RecentExecutableMap = QMap<QString, QStringList>;

// Reads the store: every ENTRY of the first EXE of the first DVN, in document
// order. A document that is not well-formed yields what was read before the fault;
// fault, when given, then says why and where (it is emptied otherwise).
RecentExecutableMap parseRecentExecutables(const QByteArray &document, QString *fault = nullptr);

// The store's text: keys in ascending order, each list in its order, UTF-8,
// indented by four blanks. An empty map gives the empty structure. An entry whose
// label or path XML 1.0 cannot carry is left out (and listed in leftOut): written,
// it would read back as another path. Null when the XML writer failed.
QByteArray serializeRecentExecutables(const RecentExecutableMap &recent,
                                      QStringList *leftOut = nullptr);

// What reading the store's file found.
struct RecentExecutablesFile
{
    RecentExecutableMap recent;
    // Why part of an existing file was not read, for the user; empty when nothing
    // was lost. A file holding nothing but blanks counts as read whole.
    QString fault;
};

// Reads the store at path. A missing file is created holding the empty structure.
RecentExecutablesFile loadRecentExecutablesFile(const QString &path);

// How a save went.
struct RecentExecutablesWrite
{
    bool saved = false;
    QString error;       // why not, for the user
    QStringList leftOut; // entries XML cannot carry, not written (see above)
};

// Replaces the file with the map's content. The old file stays whole unless the
// new one was written completely. With a backup path, the old file is first
// copied there (replacing an older copy), and nothing is written if that fails.
// Left-out entries are also reported on standard error.
RecentExecutablesWrite writeRecentExecutables(const QString &path,
                                              const RecentExecutableMap &recent,
                                              const QString &backupPath = QString());

// Takes out of the store the executable that a selector row shows at position,
// where shown holds the row's executables in box order. A row filled from the
// current label alone matches that label's list position by position. A row that
// several labels with its number filled does not: there the shown path is removed
// by its text, from the current label's list first. Returns whether any entry went.
bool removeShownExecutable(RecentExecutableMap &recent, const QString &currentLabel,
                           const QStringList &shown, int position);

// The labels whose number leads to row, in ascending order.
QStringList labelsOfRow(const RecentExecutableMap &recent, int row);
