#include "SelectorBoxes.h"

#include "system/Reason.h"

#include <QDir>

bool namesExecutable(const QString &item)
{
    return item != browseItem;
}

QString executableOfItem(const QString &item)
{
    return namesExecutable(item) ? item : QString();
}

int shownItemIndex(const QStringList &executables, const QString &shown, const QString &wanted,
                   int position)
{
    const int count = int(executables.size()) + 1; // the Browse item last
    int index = shown != browseItem ? int(executables.indexOf(shown)) : -1;
    if (!wanted.isEmpty())
        index = wanted == browseItem ? count - 1 : int(executables.indexOf(wanted));
    if (index < 0 && position >= 0)
        index = qMin(position, count - 1);
    return qMax(index, 0);
}

SelectorChange selectorAfterChange(const RecentExecutableMap &before, const RecentChange &change,
                                   const RecentExecutablesUpdate &update, const QString &storePath,
                                   const QStringList &shown, int position)
{
    SelectorChange after;
    if (update.saved) {
        after.recent = update.recent;
    } else {
        after.recent = applyRecentChange(before, change);
        after.failure = QStringLiteral("The recent executables could not be saved to %1 (%2).\n\n"
                                       "They stay listed until Dropvane closes, but this change "
                                       "will not be remembered.")
                            .arg(QDir::toNativeSeparators(QDir::cleanPath(storePath)),
                                 reasonClause(update.error));
    }
    if (change.kind == RecentChange::Add) {
        after.wanted = change.path;
    } else {
        // A removed executable gives way to the item after it.
        after.wanted = shown.value(position + 1);
        after.position = position;
    }
    return after;
}
