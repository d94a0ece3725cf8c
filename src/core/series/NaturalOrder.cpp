#include "NaturalOrder.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// The locale whose collation every machine uses.
const QLocale collationLocale(QLocale::English, QLocale::UnitedStates);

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

int sign(qsizetype value)
{
    return (value > 0) - (value < 0);
}

int compareCodeUnits(QStringView a, QStringView b)
{
    return sign(a.compare(b, Qt::CaseSensitive));
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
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

// A sort key of the collation: compared bytewise, in the order the collator
// compares the texts.
#ifdef Q_OS_WIN
using SortKey = QByteArray;

SortKey sortKey(const QCollator &, const QString &text)
{
    // The flags of QCollator's case-insensitive comparison.
    const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    const auto source = reinterpret_cast<LPCWSTR>(text.utf16());
    const int size =
        LCMapStringEx(L"en-US", flags, source, int(text.size()), nullptr, 0, nullptr, nullptr, 0);
    QByteArray key(size, '\0'); // bytes, not characters
    LCMapStringEx(L"en-US", flags, source, int(text.size()), reinterpret_cast<LPWSTR>(key.data()),
                  size, nullptr, nullptr, 0);
    return key;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    return sign(a.compare(b));
}
#else
using SortKey = QCollatorSortKey;

SortKey sortKey(const QCollator &collator, const QString &text)
{
    return collator.sortKey(text);
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    return sign(a.compare(b));
}
#endif

} // namespace

QString collationText(QStringView text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            result.append(text[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        while (i + 1 < end && text[i] == u'0')
            ++i;
        const QString length = QString::number(end - i);
        result.append(QChar(u'0' + int(length.size()))).append(length).append(text.mid(i, end - i));
        i = end;
    }
    return result;
}

NaturalOrder::NaturalOrder() : m_collator(collationLocale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setIgnorePunctuation(false);
}

int NaturalOrder::compareNatural(QStringView a, QStringView b) const
{
    return sign(m_collator.compare(collationText(a), collationText(b)));
}

int NaturalOrder::compareNames(const QString &a, const QString &b) const
{
    if (const int natural = compareNatural(a, b))
        return natural;
    return compareCodeUnits(a, b);
}

int NaturalOrder::compareFolders(QStringView a, QStringView b) const
{
    const QList<QStringView> left = a.split(u'/', Qt::SkipEmptyParts);
    const QList<QStringView> right = b.split(u'/', Qt::SkipEmptyParts);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int byComponent = compareNatural(left[i], right[i]))
            return byComponent;
    }
    return sign(left.size() - right.size());
}

int NaturalOrder::comparePaths(const QString &a, const QString &b, PathOrder order) const
{
    const SplitPath left = splitPath(a);
    const SplitPath right = splitPath(b);
    return comparePathSteps(
        order, [&] { return compareNatural(left.name, right.name); },
        [&] { return compareFolders(left.folder, right.folder); },
        [&] { return compareCodeUnits(left.name, right.name); },
        [&] { return compareCodeUnits(left.folder, right.folder); });
}

QList<int> NaturalOrder::sortedOrder(const QStringList &paths, PathOrder order) const
{
    const int count = int(paths.size());
    std::vector<SplitPath> split;
    split.reserve(count);
    std::vector<SortKey> nameKeys;
    nameKeys.reserve(count);
    std::vector<int> folderOf(count);

    // Folders are few beside names: each distinct one gets keys for its
    // components once.
    QHash<QStringView, int> folderIndex;
    std::vector<QStringView> folders;
    std::vector<std::vector<SortKey>> folderKeys;
    for (int i = 0; i < count; ++i) {
        split.push_back(splitPath(paths[i]));
        nameKeys.push_back(sortKey(m_collator, collationText(split.back().name)));
        const QStringView folder = split.back().folder;
        const auto found = folderIndex.constFind(folder);
        if (found != folderIndex.cend()) {
            folderOf[i] = *found;
            continue;
        }
        folderOf[i] = int(folders.size());
        folderIndex.insert(folder, folderOf[i]);
        folders.push_back(folder);
        folderKeys.emplace_back();
        for (QStringView component : folder.split(u'/', Qt::SkipEmptyParts))
            folderKeys.back().push_back(sortKey(m_collator, collationText(component)));
    }

    // Folders ranked once: by their components in this order (equal rank for
    // folders that tie), and in total order (code units breaking the ties).
    const auto compareFolderKeys = [&](int a, int b) {
        const std::vector<SortKey> &left = folderKeys[a];
        const std::vector<SortKey> &right = folderKeys[b];
        const std::size_t common = std::min(left.size(), right.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (const int byComponent = compareKeys(left[i], right[i]))
                return byComponent;
        }
        return sign(qsizetype(left.size()) - qsizetype(right.size()));
    };
    std::vector<int> byFolder(folders.size());
    for (int i = 0; i < int(byFolder.size()); ++i)
        byFolder[i] = i;
    std::sort(byFolder.begin(), byFolder.end(), [&](int a, int b) {
        if (const int byComponents = compareFolderKeys(a, b))
            return byComponents < 0;
        return compareCodeUnits(folders[a], folders[b]) < 0;
    });
    std::vector<int> collatedRank(folders.size());
    std::vector<int> totalRank(folders.size());
    for (int position = 0; position < int(byFolder.size()); ++position) {
        const int folder = byFolder[position];
        totalRank[folder] = position;
        const bool sameAsPrevious =
            position > 0 && compareFolderKeys(byFolder[position - 1], folder) == 0;
        collatedRank[folder] = sameAsPrevious ? collatedRank[byFolder[position - 1]] : position;
    }

    QList<int> result(count);
    for (int i = 0; i < count; ++i)
        result[i] = i;
    std::sort(result.begin(), result.end(), [&](int a, int b) {
        const int byPath = comparePathSteps(
            order, [&] { return compareKeys(nameKeys[a], nameKeys[b]); },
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
