#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Profile label -> executable paths, newest first.
using RecentExecutableMap = QMap<QString, QStringList>;

// Reads the store: every ENTRY of the first EXE of the first DVN, in document
// order. A document that is not well-formed yields what was read before the fault.
RecentExecutableMap parseRecentExecutables(const QByteArray &document);

// The store's text: keys in ascending order, each list in its order, UTF-8,
// indented by four blanks. An empty map gives the empty structure.
QByteArray serializeRecentExecutables(const RecentExecutableMap &recent);

// Replaces the file with the map's content. The old file stays whole unless the
// new one was written completely.
bool writeRecentExecutables(const QString &path, const RecentExecutableMap &recent);

// Takes out of the store the executable that a selector row shows at position,
// where shown holds the row's executables in box order. A row filled from the
// current label alone matches that label's list position by position. A row that
// several labels with its number filled does not: there the shown path is removed
// by its text, from the current label's list first. Returns whether any entry went.
bool removeShownExecutable(RecentExecutableMap &recent, const QString &currentLabel,
                           const QStringList &shown, int position);

// The labels whose number leads to row, in ascending order.
QStringList labelsOfRow(const RecentExecutableMap &recent, int row);
