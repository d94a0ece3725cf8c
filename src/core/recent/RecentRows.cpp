#include "RecentRows.h"

#include "recent/ProfileLabel.h"

#include <QSet>

QHash<QString, int> recentKeyRows(const QStringList &keys, const QStringList &profileNames)
{
    QHash<QString, QList<int>> rowsOfName;
    for (int row = 0; row < profileNames.size(); ++row)
        rowsOfName[profileNames.at(row)].append(row);

    QHash<QString, int> rows;
    QSet<int> rowsWithOwnKeys;
    QStringList unnamed;
    for (const QString &key : keys) {
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        const auto named = dot < 0 ? rowsOfName.cend() : rowsOfName.constFind(key.mid(dot + 1));
        if (named == rowsOfName.cend()) {
            unnamed.append(key);
            continue;
        }
        const int numbered = profileRowOfLabel(key);
        const int row = named->contains(numbered) ? numbered : named->first();
        rows.insert(key, row);
        rowsWithOwnKeys.insert(row);
    }
    for (const QString &key : std::as_const(unnamed)) {
        const int numbered = profileRowOfLabel(key);
        const bool free =
            numbered >= 0 && numbered < profileNames.size() && !rowsWithOwnKeys.contains(numbered);
        rows.insert(key, free ? numbered : -1);
    }
    return rows;
}

QStringList recentKeysOfRow(const QMap<QString, QStringList> &recent, int row,
                            const QStringList &profileNames)
{
    const QHash<QString, int> rows = recentKeyRows(recent.keys(), profileNames);
    QStringList keys;
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        if (rows.value(it.key(), -1) == row)
            keys.append(it.key());
    }
    return keys;
}

QHash<int, QStringList> recentExecutablesByRow(const QMap<QString, QStringList> &recent,
                                               const QStringList &profileNames)
{
    const QHash<QString, int> rows = recentKeyRows(recent.keys(), profileNames);
    QHash<int, QStringList> byRow;
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        const int row = rows.value(it.key(), -1);
        if (row >= 0)
            byRow[row] = it.value() + byRow.value(row);
    }
    return byRow;
}

QStringList recentExecutablesOfRow(const QMap<QString, QStringList> &recent, int row,
                                   const QStringList &profileNames)
{
    return recentExecutablesByRow(recent, profileNames).value(row);
}
