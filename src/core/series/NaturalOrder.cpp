#include "NaturalOrder.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// A path split at its last "/": the folder keeps the "/", so that folder + name
// gives the path back and "/a" differs from "a".
struct SplitPath
{
    QStringView folder;
    QStringView name;
};

SplitPath splitPath(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareCodeUnits(QStringView a, QStringView b)
{
    return sign(a.compare(b, Qt::CaseSensitive));
}

// Collation first (of the name or of the folder, as the order says), then code
// units in the same order, so that only identical paths compare equal. Each
// step is taken only when the ones before it tie.
template <typename Name, typename Folder, typename NameUnits, typename FolderUnits>
int comparePathSteps(PathOrder order, Name name, Folder folder, NameUnits nameUnits,
                     FolderUnits folderUnits)
{
    const bool nameFirst = order == PathOrder::NameFirst;
    if (const int first = nameFirst ? name() : folder())
        return first;
    if (const int second = nameFirst ? folder() : name())
        return second;
    if (const int third = nameFirst ? nameUnits() : folderUnits())
        return third;
    return nameFirst ? folderUnits() : nameUnits();
}

} // namespace

NaturalOrder::NaturalOrder() : m_collator(QLocale(QLocale::English, QLocale::UnitedStates))
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setIgnorePunctuation(false);
}

int NaturalOrder::compareNames(const QString &a, const QString &b) const
{
    if (const int byCollation = sign(m_collator.compare(a, b)))
        return byCollation;
    return compareCodeUnits(a, b);
}

int NaturalOrder::compareFolders(QStringView a, QStringView b) const
{
    const QList<QStringView> left = a.split(u'/', Qt::SkipEmptyParts);
    const QList<QStringView> right = b.split(u'/', Qt::SkipEmptyParts);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int byCollation = sign(m_collator.compare(left[i], right[i])))
            return byCollation;
    }
    return sign(int(left.size() - right.size()));
}

int NaturalOrder::comparePaths(const QString &a, const QString &b, PathOrder order) const
{
    const SplitPath left = splitPath(a);
    const SplitPath right = splitPath(b);
    return comparePathSteps(
        order, [&] { return sign(m_collator.compare(left.name, right.name)); },
        [&] { return compareFolders(left.folder, right.folder); },
        [&] { return compareCodeUnits(left.name, right.name); },
        [&] { return compareCodeUnits(left.folder, right.folder); });
}

QList<int> NaturalOrder::sortedOrder(const QStringList &paths, PathOrder order) const
{
    const int count = int(paths.size());
    std::vector<SplitPath> split;
    split.reserve(count);
    std::vector<QCollatorSortKey> nameKeys;
    nameKeys.reserve(count);
    std::vector<int> folderOf(count);

    // Folders are few beside names: each distinct one is ranked once, by its
    // components in collation order (equal rank for folders that collate
    // equal) and in total order (code units breaking the ties).
    QHash<QStringView, int> folderIndex;
    std::vector<QStringView> folders;
    for (int i = 0; i < count; ++i) {
        split.push_back(splitPath(paths[i]));
        nameKeys.push_back(m_collator.sortKey(split.back().name.toString()));
        const auto found = folderIndex.constFind(split.back().folder);
        if (found != folderIndex.cend()) {
            folderOf[i] = *found;
        } else {
            folderOf[i] = int(folders.size());
            folderIndex.insert(split.back().folder, folderOf[i]);
            folders.push_back(split.back().folder);
        }
    }

    std::vector<int> byFolder(folders.size());
    for (int i = 0; i < int(byFolder.size()); ++i)
        byFolder[i] = i;
    std::sort(byFolder.begin(), byFolder.end(), [&](int a, int b) {
        if (const int byCollation = compareFolders(folders[a], folders[b]))
            return byCollation < 0;
        return compareCodeUnits(folders[a], folders[b]) < 0;
    });
    std::vector<int> collatedRank(folders.size());
    std::vector<int> totalRank(folders.size());
    for (int position = 0; position < int(byFolder.size()); ++position) {
        const int folder = byFolder[position];
        totalRank[folder] = position;
        const bool sameAsPrevious =
            position > 0 && compareFolders(folders[byFolder[position - 1]], folders[folder]) == 0;
        collatedRank[folder] = sameAsPrevious ? collatedRank[byFolder[position - 1]] : position;
    }

    QList<int> result(count);
    for (int i = 0; i < count; ++i)
        result[i] = i;
    std::sort(result.begin(), result.end(), [&](int a, int b) {
        const int byPath = comparePathSteps(
            order, [&] { return sign(nameKeys[a].compare(nameKeys[b])); },
            [&] { return sign(collatedRank[folderOf[a]] - collatedRank[folderOf[b]]); },
            [&] { return compareCodeUnits(split[a].name, split[b].name); },
            [&] { return sign(totalRank[folderOf[a]] - totalRank[folderOf[b]]); });
        if (byPath)
            return byPath < 0;
        return a < b; // identical paths keep their input order
    });
    return result;
}

QList<int> naturalOrder(const QStringList &paths, PathOrder order)
{
    return NaturalOrder().sortedOrder(paths, order);
}
