#pragma once

#include "recent/RecentExecutables.h"

#include <QString>
#include <QStringList>

// The executable boxes of the selector rows: what each shows once the store
// changed, and what the selector holds when a change could not be saved.

// The last item of every executable box: it opens the file dialog. (The file
// list's placeholder row bears it too.)
inline const QString browseItem = QStringLiteral("Browse..");

// Whether a box's item names an executable: every one but the Browse item.
bool namesExecutable(const QString &item);
// The executable a box's item names; empty for the Browse item.
QString executableOfItem(const QString &item);

// Which item a row's box shows once the store changed, as an index into its
// items (the row's executables, then the Browse item): the executable it
// showed, where that is still there, else its newest one (or the Browse item
// when it has none). The current row shows `wanted` instead when given and there
// (the Browse item too), else the item at `position` when that is not negative
// (the Browse item when past the end).
int shownItemIndex(const QStringList &executables, const QString &shown,
                   const QString &wanted = QString(), int position = -1);

// What the selector holds after one change to the store's file, and what the
// current row's box shows then.
struct SelectorChange
{
    // What the file holds now; when the save failed, what the selector held with
    // the change made, kept until the tool closes.
    RecentExecutableMap recent;
    // The current row's box: the executable added; after a removal the item that
    // followed the one removed, else the item at its place.
    QString wanted;
    int position = -1;
    QString failure; // why the change was not saved, for the user; empty when it was
};

// storePath is the store's file; shown and position are the current row's box's
// items and its current index before the change.
SelectorChange selectorAfterChange(const RecentExecutableMap &before, const RecentChange &change,
                                   const RecentExecutablesUpdate &update, const QString &storePath,
                                   const QStringList &shown, int position);
