#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>

// The order of file names as people count: runs of the digits 0-9 compare by
// their value ("2" < "10", any number of digits), the text between them by
// collation regardless of case. The collation is that of a fixed locale
// (American English), not the user's: the same files get the same order on
// every machine (the C locale would not do: QCollator compares code units
// there).
//
// Digits are not left to the collator's numeric mode: that mode is missing
// under Wine (every comparison comes back equal). Each run of digits is
// rewritten instead so that plain collation orders it by value, whatever its
// length (see collationText()). Qt's sort keys are not used on Windows, where
// they hold uninitialized memory; the system's own are made there.
//
// The order is total: names that this order holds equal ("A.txt" and "a.txt",
// "a01" and "a1") are ordered by their UTF-16 code units, so that the result
// never depends on the order the names came in; only identical paths keep
// their input order.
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
    // key once, so 100,000 paths sort in a fraction of a second.
    QList<int> sortedOrder(const QStringList &paths, PathOrder order = PathOrder::NameFirst) const;

private:
    int compareNatural(QStringView a, QStringView b) const;
    int compareFolders(QStringView a, QStringView b) const;

    QCollator m_collator;
};

// sortedOrder() with a collator made for the call.
QList<int> naturalOrder(const QStringList &paths, PathOrder order = PathOrder::NameFirst);

// What the collator compares in place of text: each run of the digits 0-9
// without its leading zeros, led by its length and, before that, the number of
// digits of the length ("7" -> "117", "0042" -> "1242", "12345678901" ->
// "21112345678901"): longer numbers sort after shorter ones, numbers of one
// length digit by digit, and "a01" ties with "a1".
QString collationText(QStringView text);
