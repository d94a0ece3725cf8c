#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>

// The order of file names as people count: digit runs compare by their value
// ("2" < "10"), letters regardless of case. The collation is that of a fixed
// locale (American English), not the user's: the same files get the same order
// on every machine, and the C locale would not do, as it turns numeric mode off.
//
// The order is total: names that the collation holds equal ("A.txt" and
// "a.txt", "a01" and "a1") are ordered by their UTF-16 code units, so that the
// result never depends on the order the names came in; only identical paths
// keep their input order.
//
// Paths are split at their last "/" (the separator Qt uses on every system).
enum class PathOrder {
    NameFirst,   // by file name, then by folder: what "Sort by name" means
    FolderFirst, // by folder, one component after the other, then by name: a tree
};

class NaturalOrder
{
public:
    NaturalOrder();

    // Below zero, zero or above zero as a sorts before, with, or after b. Zero
    // only for identical strings.
    int compareNames(const QString &a, const QString &b) const;
    int comparePaths(const QString &a, const QString &b,
                     PathOrder order = PathOrder::NameFirst) const;

    // The indices of paths in sorted order: position i of the result holds the
    // index of the path that comes i-th. Each name and folder is given a sort
    // key once, so 100,000 paths sort in well under a second.
    QList<int> sortedOrder(const QStringList &paths, PathOrder order = PathOrder::NameFirst) const;

private:
    int compareFolders(QStringView a, QStringView b) const;

    QCollator m_collator;
};

// sortedOrder() with a collator made for the call.
QList<int> naturalOrder(const QStringList &paths, PathOrder order = PathOrder::NameFirst);
