#include "NumberedSeries.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Puts value in the bucket of its key, in the order the keys first came.
template <typename Key, typename Value>
void addToBucket(QHash<Key, int> &bucketOf, std::vector<std::vector<Value>> &buckets,
                 const Key &key, const Value &value)
{
    const auto found = bucketOf.constFind(key);
    if (found != bucketOf.cend()) {
        buckets[*found].push_back(value);
    } else {
        bucketOf.insert(key, int(buckets.size()));
        buckets.push_back({value});
    }
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringView withoutLeadingZeros(QStringView digits)
{
    qsizetype zeros = 0;
    while (zeros + 1 < digits.size() && digits[zeros] == u'0')
        ++zeros;
    return digits.mid(zeros);
}

bool hasLeadingZero(QStringView digits)
{
    return digits.size() > 1 && digits.front() == u'0';
}

// A run of digits in a name, as a place in its path.
struct Run
{
    int start;
    int length;
};

// One input path and where its runs are (in a flat list shared by all paths, as
// there are 100,000 paths at times).
struct Entry
{
    int folderLength; // up to and including the last "/"
    int firstRun;
    int runCount;
    bool inSeries = false;
};

// The runs of digits of the name, from the left; a run inside an extension
// that has letters is part of the type and left out.
void appendRuns(const QString &path, int folderLength, std::vector<Run> &runs)
{
    int end = int(path.size());
    const int dot = int(path.lastIndexOf(u'.'));
    if (dot > folderLength) { // a dot in front starts a hidden name, not an extension
        const QStringView extension = QStringView(path).mid(dot + 1);
        if (std::any_of(extension.begin(), extension.end(), [](QChar c) { return !isDigit(c); }))
            end = dot;
    }
    for (int i = folderLength; i < end;) {
        if (!isDigit(path[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < end && isDigit(path[i]))
            ++i;
        runs.push_back({start, i - start});
    }
}

// The rightmost decimal of the name: a run of digits, one ".", a run of digits,
// with no digit or "." next to it; length 0 when there is none. A dot that
// begins a lettered extension ends the name's numbers, as for runs.
Run decimalRun(const QString &path, int folderLength, const std::vector<Run> &runs, int firstRun,
               int runCount)
{
    for (int r = firstRun + runCount - 1; r > firstRun; --r) {
        const Run &fraction = runs[r];
        const Run &whole = runs[r - 1];
        if (whole.start + whole.length + 1 != fraction.start || path[fraction.start - 1] != u'.')
            continue;
        const int end = fraction.start + fraction.length;
        const bool dotBefore = whole.start > folderLength && path[whole.start - 1] == u'.';
        const bool dotAfter = end + 1 < path.size() && path[end] == u'.' && isDigit(path[end + 1]);
        if (!dotBefore && !dotAfter)
            return {whole.start, end - whole.start};
        return {0, 0}; // 1.2.3 is no decimal, and neither is anything left of it
    }
    return {0, 0};
}

FileGroup groupAround(const QString &path, int folderLength, Run run)
{
    FileGroup group;
    group.folder = path.left(folderLength);
    group.prefix = path.mid(folderLength, run.start - folderLength);
    group.suffix = path.mid(run.start + run.length);
    return group;
}

// The gaps between consecutive numbers, which are in ascending order and
// distinct in value.
void fillMissing(FileGroup &group)
{
    QString count = QStringLiteral("0");
    for (qsizetype i = 1; i < group.numbers.size(); ++i) {
        const QStringView previous = withoutLeadingZeros(group.numbers[i - 1]);
        const QStringView next = withoutLeadingZeros(group.numbers[i]);
        const QString afterPrevious = addNumbers(previous, u"1");
        if (afterPrevious == next)
            continue;
        const QString beforeNext = subtractNumbers(next, u"1");
        count = addNumbers(count, subtractNumbers(beforeNext, previous));
        group.missing.append({afterPrevious, beforeNext});
    }
    group.missingCount = count;
}

// A path with one run of digits cut out: the text before and after it. Equal
// keys have equal prefixes, so the run starts at the same place in each.
struct CutPath
{
    QStringView before;
    QStringView after;
    bool operator==(const CutPath &other) const
    {
        return before == other.before && after == other.after;
    }
};

size_t qHash(const CutPath &key, size_t seed = 0)
{
    return ::qHash(key.after, ::qHash(key.before, seed));
}

// A file of a bucket with its digit run at the bucket's place.
struct Candidate
{
    int index;
    QStringView digits;
};

// The series among files that are alike but for the run at one place: one
// series for each padding that two or more of them share.
void findSeriesInBucket(std::vector<Candidate> &bucket, const QStringList &paths,
                        std::vector<Entry> &entries, int runStart, QList<FileGroup> &groups)
{
    std::sort(bucket.begin(), bucket.end(), [](const Candidate &a, const Candidate &b) {
        if (const int byValue = compareNumbers(a.digits, b.digits))
            return byValue < 0;
        if (a.digits.size() != b.digits.size())
            return a.digits.size() < b.digits.size();
        return a.index < b.index;
    });
    // The same digits again can only be the same path again: it stays out.
    std::vector<Candidate> distinct;
    distinct.reserve(bucket.size());
    for (const Candidate &candidate : bucket) {
        if (distinct.empty() || distinct.back().digits != candidate.digits)
            distinct.push_back(candidate);
    }

    std::vector<int> paddedLengths;
    for (const Candidate &candidate : distinct) {
        const int length = int(candidate.digits.size());
        if (hasLeadingZero(candidate.digits) &&
            std::find(paddedLengths.begin(), paddedLengths.end(), length) == paddedLengths.end())
            paddedLengths.push_back(length);
    }
    std::sort(paddedLengths.begin(), paddedLengths.end());

    // One list of members per padding (in paddedLengths' order), and one for
    // the numbers that no padding claims; all in ascending order.
    std::vector<std::vector<Candidate>> padded(paddedLengths.size());
    std::vector<Candidate> rest;
    for (const Candidate &candidate : distinct) {
        const auto padding =
            std::find(paddedLengths.begin(), paddedLengths.end(), int(candidate.digits.size()));
        if (padding != paddedLengths.end())
            padded[padding - paddedLengths.begin()].push_back(candidate);
        else
            rest.push_back(candidate);
    }
    // Numbers too long for the one padding are what it writes for them.
    if (paddedLengths.size() == 1 &&
        std::all_of(rest.begin(), rest.end(), [&](const Candidate &candidate) {
            return candidate.digits.size() > paddedLengths.front();
        })) {
        padded.front().insert(padded.front().end(), rest.begin(), rest.end());
        rest.clear();
    }

    const auto addSeries = [&](const std::vector<Candidate> &members, int width) {
        if (members.size() < 2)
            return;
        // The files of a bucket share the text before the run, so the run starts
        // at the same place in each.
        const Candidate &first = members.front();
        FileGroup group = groupAround(paths[first.index], entries[first.index].folderLength,
                                      {runStart, int(first.digits.size())});
        group.width = width;
        for (const Candidate &member : members) {
            group.members.append(member.index);
            group.numbers.append(member.digits.toString());
            entries[member.index].inSeries = true;
        }
        fillMissing(group);
        groups.append(group);
    };
    for (std::size_t i = 0; i < padded.size(); ++i)
        addSeries(padded[i], paddedLengths[i]);
    const bool sameLength = std::all_of(rest.begin(), rest.end(), [&](const Candidate &candidate) {
        return candidate.digits.size() == rest.front().digits.size();
    });
    addSeries(rest, rest.empty() || !sameLength ? 0 : int(rest.front().digits.size()));
}

// A file and its restarts: name, name-s.001, name-s.002 ... in one folder.
void findRestartFamilies(const QStringList &paths, std::vector<Entry> &entries,
                         QList<FileGroup> &groups)
{
    static const QLatin1String restart("-s.");
    QHash<QStringView, int> indexOf;
    for (int i = 0; i < int(paths.size()); ++i)
        indexOf.insert(QStringView(paths[i]), i);
    QHash<int, std::vector<Candidate>> restartsOf; // by the head's index
    QList<int> heads;                              // in the order first found
    for (int i = 0; i < int(paths.size()); ++i) {
        const QStringView path = paths[i];
        const qsizetype at = path.lastIndexOf(restart);
        if (at <= entries[i].folderLength)
            continue;
        const QStringView digits = path.mid(at + restart.size());
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
            continue;
        const auto head = indexOf.constFind(path.left(at));
        if (head == indexOf.cend() || *head == i)
            continue;
        auto &restarts = restartsOf[*head];
        if (restarts.empty())
            heads.append(*head);
        restarts.push_back({i, digits});
    }
    for (int head : std::as_const(heads)) {
        std::vector<Candidate> &restarts = restartsOf[head];
        std::sort(restarts.begin(), restarts.end(), [](const Candidate &a, const Candidate &b) {
            if (const int byValue = compareNumbers(a.digits, b.digits))
                return byValue < 0;
            return a.index < b.index;
        });
        FileGroup group;
        const QString &headPath = paths[head];
        group.folder = headPath.left(entries[head].folderLength);
        group.headName = headPath.mid(group.folder.size());
        group.prefix = group.headName + restart;
        group.members.append(head);
        group.numbers.append(QStringLiteral("0"));
        entries[head].inSeries = true;
        for (const Candidate &member : restarts) {
            // A number written twice (-s.01 and -s.001) keeps its first writing.
            if (compareNumbers(group.numbers.last(), member.digits) == 0)
                continue;
            group.members.append(member.index);
            group.numbers.append(member.digits.toString());
            entries[member.index].inSeries = true;
        }
        group.width = int(group.numbers.last().size());
        fillMissing(group);
        groups.append(group);
    }
}

// Whether the text before a run names a part: "r", "rank", "proc", "p" or
// "part" as the end of a word.
bool namesPart(QStringView before)
{
    for (const QLatin1String hint :
         {QLatin1String("rank"), QLatin1String("proc"), QLatin1String("part"), QLatin1String("r"),
          QLatin1String("p")}) {
        if (!before.endsWith(hint, Qt::CaseInsensitive))
            continue;
        const qsizetype at = before.size() - hint.size();
        if (at == 0 || !before[at - 1].isLetter())
            return true;
    }
    return false;
}

QStringList distinctByValue(QStringList numbers)
{
    std::sort(numbers.begin(), numbers.end(),
              [](const QString &a, const QString &b) { return compareNumbers(a, b) < 0; });
    QStringList distinct;
    for (const QString &number : numbers) {
        if (distinct.isEmpty() || compareNumbers(distinct.last(), number) != 0)
            distinct.append(number);
    }
    return distinct;
}

// The width of the numbers of one axis: their length when all have it and one
// has a leading zero or all are as long, else 0.
int widthOf(const QStringList &numbers)
{
    const qsizetype length = numbers.first().size();
    return std::all_of(numbers.cbegin(), numbers.cend(),
                       [&](const QString &n) { return n.size() == length; })
               ? int(length)
               : 0;
}

// Orders a series of two axes by step, then part, and fills in its gaps in
// steps.
void settleGrid(FileGroup &group)
{
    std::vector<int> order(group.members.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (const int byStep = compareNumbers(group.numbers[a], group.numbers[b]))
            return byStep < 0;
        return compareNumbers(group.partNumbers[a], group.partNumbers[b]) < 0;
    });
    FileGroup sorted = group;
    for (int i = 0; i < int(order.size()); ++i) {
        sorted.members[i] = group.members[order[i]];
        sorted.numbers[i] = group.numbers[order[i]];
        sorted.partNumbers[i] = group.partNumbers[order[i]];
    }
    group = sorted;
    group.width = widthOf(group.numbers);
    group.partWidth = widthOf(group.partNumbers);
    FileGroup steps;
    steps.numbers = distinctByValue(group.numbers);
    fillMissing(steps);
    group.missing = steps.missing;
    group.missingCount = steps.missingCount;
}

// A path with two runs cut out: the text before, between and after them.
struct CutTwice
{
    QStringView before;
    QStringView between;
    QStringView after;
    bool operator==(const CutTwice &other) const
    {
        return before == other.before && between == other.between && after == other.after;
    }
};

size_t qHash(const CutTwice &key, size_t seed = 0)
{
    return ::qHash(key.after, ::qHash(key.between, ::qHash(key.before, seed)));
}

// Files alike but for their last two runs, which fill more than half of the
// grid of those runs' values, two steps at least with more than one part: one
// series of steps x parts.
void findGridSeries(const QStringList &paths, std::vector<Entry> &entries,
                    const std::vector<Run> &runs, QList<FileGroup> &groups)
{
    struct Cell
    {
        int index;
        QStringView left;
        QStringView right;
    };
    QHash<CutTwice, int> bucketOf;
    std::vector<std::vector<Cell>> buckets;
    for (int i = 0; i < int(paths.size()); ++i) {
        const Entry &entry = entries[i];
        if (entry.runCount < 2)
            continue;
        const Run left = runs[entry.firstRun + entry.runCount - 2];
        const Run right = runs[entry.firstRun + entry.runCount - 1];
        const QStringView path = paths[i];
        const CutTwice key{
            path.left(left.start),
            path.mid(left.start + left.length, right.start - left.start - left.length),
            path.mid(right.start + right.length)};
        // 1.25 is one number, not two.
        if (key.between == u".")
            continue;
        const Cell cell{i, path.mid(left.start, left.length), path.mid(right.start, right.length)};
        addToBucket(bucketOf, buckets, key, cell);
    }
    for (std::vector<Cell> &bucket : buckets) {
        if (bucket.size() < 3)
            continue;
        QStringList lefts;
        QStringList rights;
        for (const Cell &cell : bucket) {
            lefts.append(cell.left.toString());
            rights.append(cell.right.toString());
        }
        const qsizetype leftValues = distinctByValue(lefts).size();
        const qsizetype rightValues = distinctByValue(rights).size();
        // One cell a pair of values: a pair written twice leaves the later out.
        std::sort(bucket.begin(), bucket.end(), [](const Cell &a, const Cell &b) {
            if (const int byLeft = compareNumbers(a.left, b.left))
                return byLeft < 0;
            if (const int byRight = compareNumbers(a.right, b.right))
                return byRight < 0;
            return a.index < b.index;
        });
        std::vector<Cell> cells;
        for (const Cell &cell : bucket) {
            if (cells.empty() || compareNumbers(cells.back().left, cell.left) != 0 ||
                compareNumbers(cells.back().right, cell.right) != 0)
                cells.push_back(cell);
        }
        if (leftValues < 2 || rightValues < 2 ||
            qint64(cells.size()) * 2 <= qint64(leftValues) * rightValues)
            continue;

        const Cell &first = cells.front();
        const QString &path = paths[first.index];
        const int leftStart = int(first.left.data() - path.constData());
        const int rightStart = int(first.right.data() - path.constData());
        const bool leftHint = namesPart(QStringView(path).left(leftStart));
        const bool rightHint = namesPart(QStringView(path).mid(
            leftStart + first.left.size(), rightStart - leftStart - first.left.size()));
        const bool partFirst = leftHint != rightHint       ? leftHint
                               : leftValues != rightValues ? leftValues < rightValues
                                                           : true;
        // Two steps at least hold more than one part: an L of files is two series.
        const auto stepOf = [&](const Cell &cell) { return partFirst ? cell.right : cell.left; };
        QHash<QString, int> partsOfStep;
        for (const Cell &cell : cells)
            ++partsOfStep[stepValue(stepOf(cell).toString())];
        if (std::count_if(partsOfStep.cbegin(), partsOfStep.cend(), [](int n) { return n > 1; }) <
            2)
            continue;
        FileGroup group;
        group.folder = path.left(entries[first.index].folderLength);
        group.prefix = path.mid(group.folder.size(), leftStart - group.folder.size());
        group.middle =
            path.mid(leftStart + first.left.size(), rightStart - leftStart - first.left.size());
        group.suffix = path.mid(rightStart + first.right.size());
        group.partFirst = partFirst;
        for (const Cell &cell : cells) {
            group.members.append(cell.index);
            group.numbers.append((partFirst ? cell.right : cell.left).toString());
            group.partNumbers.append((partFirst ? cell.left : cell.right).toString());
            entries[cell.index].inSeries = true;
        }
        settleGrid(group);
        groups.append(group);
    }
}

// Files alike but for a decimal at one place, whose digits before the "." or
// whose fractions' lengths differ: one series, ordered by value.
void findDecimalSeries(const QStringList &paths, std::vector<Entry> &entries,
                       const std::vector<Run> &runs, QList<FileGroup> &groups)
{
    QHash<CutPath, int> bucketOf;
    std::vector<std::vector<Candidate>> buckets;
    for (int i = 0; i < int(paths.size()); ++i) {
        const Entry &entry = entries[i];
        const Run run =
            decimalRun(paths[i], entry.folderLength, runs, entry.firstRun, entry.runCount);
        if (run.length == 0)
            continue;
        const QStringView path = paths[i];
        const CutPath key{path.left(run.start), path.mid(run.start + run.length)};
        const Candidate candidate{i, path.mid(run.start, run.length)};
        addToBucket(bucketOf, buckets, key, candidate);
    }
    for (std::vector<Candidate> &bucket : buckets) {
        if (bucket.size() < 2)
            continue;
        const auto wholeOf = [](QStringView digits) { return digits.left(digits.indexOf(u'.')); };
        const QStringView whole = wholeOf(bucket.front().digits);
        const qsizetype fraction = bucket.front().digits.size() - whole.size();
        if (std::all_of(bucket.cbegin(), bucket.cend(), [&](const Candidate &candidate) {
                return wholeOf(candidate.digits) == whole &&
                       candidate.digits.size() - whole.size() == fraction;
            }))
            continue; // a series of the digits after the "."
        std::sort(bucket.begin(), bucket.end(), [](const Candidate &a, const Candidate &b) {
            if (const int byValue = compareDecimals(a.digits, b.digits))
                return byValue < 0;
            return a.index < b.index;
        });
        // One file a value: a value written twice leaves the later writing out.
        std::vector<Candidate> distinct;
        for (const Candidate &candidate : bucket) {
            if (distinct.empty() || compareDecimals(distinct.back().digits, candidate.digits) != 0)
                distinct.push_back(candidate);
        }
        if (distinct.size() < 2)
            continue;
        const Candidate &first = distinct.front();
        const int start = int(first.digits.data() - paths[first.index].constData());
        FileGroup group = groupAround(paths[first.index], entries[first.index].folderLength,
                                      {start, int(first.digits.size())});
        group.decimal = true;
        for (const Candidate &member : distinct) {
            group.members.append(member.index);
            group.numbers.append(member.digits.toString());
            entries[member.index].inSeries = true;
        }
        groups.append(group);
    }
}

// The steps that hold fewer parts than the series has, the first few.
QStringList stepsLackingParts(const FileGroup &group, qsizetype parts)
{
    QStringList lacking;
    qsizetype inStep = 0;
    for (int m = 0; m <= group.members.size(); ++m) {
        const bool stepEnds =
            m == group.members.size() ||
            (m > 0 && compareNumbers(group.numbers[m], group.numbers[m - 1]) != 0);
        if (stepEnds && m > 0) {
            if (inStep < parts && lacking.size() < missingRangesShown)
                lacking.append(stepValue(group.numbers[m - 1]));
            inStep = 0;
        }
        ++inStep;
    }
    return lacking;
}

QString folderShown(const QString &folder)
{
    // "/data/run/" reads as "/data/run"; "/" and "C:/" stay as they are.
    if (folder.size() > 1 && !folder.endsWith(u":/"))
        return folder.chopped(1);
    return folder;
}

QString rangeText(const NumberRange &range)
{
    return range.first == range.last ? range.first : range.first + u'-' + range.last;
}

} // namespace

QList<FileGroup> findNumberedSeries(const QStringList &paths)
{
    const int count = int(paths.size());
    std::vector<Entry> entries(count);
    std::vector<Run> runs;
    int mostRuns = 0;
    for (int i = 0; i < count; ++i) {
        Entry &entry = entries[i];
        entry.folderLength = int(paths[i].lastIndexOf(u'/')) + 1;
        entry.firstRun = int(runs.size());
        appendRuns(paths[i], entry.folderLength, runs);
        entry.runCount = int(runs.size()) - entry.firstRun;
        mostRuns = std::max(mostRuns, entry.runCount);
    }
    const auto runOf = [&](int index, int fromTheRight) {
        const Entry &entry = entries[index];
        return runs[entry.firstRun + entry.runCount - 1 - fromTheRight];
    };

    // Place by place from the right, among the files that no series took yet:
    // files whose paths are equal but for the run at that place share a bucket.
    // The key is the path itself with the run cut out by offset, never a copy, so
    // a place costs one pass over the name; only the rightmost places are looked
    // at, so a name of any number of runs costs a bounded number of passes.
    QList<FileGroup> groups;
    findRestartFamilies(paths, entries, groups);
    findGridSeries(paths, entries, runs, groups);
    findDecimalSeries(paths, entries, runs, groups);
    for (int place = 0; place < std::min(mostRuns, seriesPlacesLooked); ++place) {
        QHash<CutPath, int> bucketOf;
        std::vector<std::vector<Candidate>> buckets;
        for (int i = 0; i < count; ++i) {
            if (entries[i].inSeries || entries[i].runCount <= place)
                continue;
            const Run run = runOf(i, place);
            const QStringView path = paths[i];
            const CutPath key{path.left(run.start), path.mid(run.start + run.length)};
            const Candidate candidate{i, path.mid(run.start, run.length)};
            addToBucket(bucketOf, buckets, key, candidate);
        }
        for (std::vector<Candidate> &bucket : buckets) {
            if (bucket.size() > 1)
                findSeriesInBucket(bucket, paths, entries, runOf(bucket.front().index, place).start,
                                   groups);
        }
    }

    for (int i = 0; i < count; ++i) {
        if (entries[i].inSeries)
            continue;
        const Entry &entry = entries[i];
        const QString &path = paths[i];
        FileGroup group;
        if (entry.runCount > 0) {
            const Run run = runOf(i, 0);
            group = groupAround(path, entry.folderLength, run);
            group.numbers.append(path.mid(run.start, run.length));
        } else {
            group.folder = path.left(entry.folderLength);
            group.prefix = path.mid(entry.folderLength);
            group.numbers.append(QString());
        }
        group.members.append(i);
        groups.append(group);
    }

    std::vector<std::pair<int, int>> firstMembers; // (first member in the input, group)
    firstMembers.reserve(groups.size());
    for (int g = 0; g < int(groups.size()); ++g)
        firstMembers.push_back(
            {*std::min_element(groups[g].members.cbegin(), groups[g].members.cend()), g});
    std::sort(firstMembers.begin(), firstMembers.end());
    QList<FileGroup> ordered;
    ordered.reserve(groups.size());
    for (const auto &firstMember : firstMembers)
        ordered.append(std::move(groups[firstMember.second]));
    return ordered;
}

QList<FileGroup> findNumberedSeries(const QStringList &paths, const QStringList &kinds)
{
    QHash<QString, int> kindIndex;
    QList<QList<int>> ofKind; // indices into paths, by kind
    for (int i = 0; i < int(paths.size()); ++i) {
        const auto found = kindIndex.constFind(kinds.at(i));
        if (found != kindIndex.cend()) {
            ofKind[*found].append(i);
        } else {
            kindIndex.insert(kinds.at(i), int(ofKind.size()));
            ofKind.append(QList<int>{i});
        }
    }
    if (ofKind.size() <= 1)
        return findNumberedSeries(paths);

    std::vector<std::pair<int, FileGroup>> groups; // (first member in the input, group)
    for (const QList<int> &indices : std::as_const(ofKind)) {
        QStringList some;
        some.reserve(indices.size());
        for (int index : indices)
            some.append(paths.at(index));
        for (FileGroup &group : findNumberedSeries(some)) {
            for (int &member : group.members)
                member = indices.at(member);
            const int first = *std::min_element(group.members.cbegin(), group.members.cend());
            groups.emplace_back(first, std::move(group));
        }
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<FileGroup> ordered;
    ordered.reserve(qsizetype(groups.size()));
    for (auto &group : groups)
        ordered.append(std::move(group.second));
    return ordered;
}

QString groupPatternName(const FileGroup &group)
{
    if (!group.isSeries())
        return group.prefix + group.numbers.value(0) + group.suffix;
    if (group.decimal)
        return group.prefix + QStringLiteral("#.#") + group.suffix;
    if (group.hasParts()) {
        const QString steps(std::max(group.width, 1), u'#');
        const QString parts(std::max(group.partWidth, 1), u'#');
        return group.prefix + (group.partFirst ? parts : steps) + group.middle +
               (group.partFirst ? steps : parts) + group.suffix;
    }
    return group.prefix + QString(std::max(group.width, 1), u'#') + group.suffix;
}

QString groupRowText(const FileGroup &group)
{
    if (!group.isSeries())
        return groupPatternName(group);
    if (group.hasParts()) {
        const QStringList steps = seriesSteps(group);
        const QStringList parts = distinctByValue(group.partNumbers);
        QString text =
            groupPatternName(group) + QStringLiteral("  steps %1-%2 x parts %3-%4 (%5 files")
                                          .arg(stepValue(steps.first()), stepValue(steps.last()),
                                               stepValue(parts.first()), stepValue(parts.last()))
                                          .arg(group.members.size());
        if (group.missingCount != u"0")
            text += group.missingCount == u"1"
                        ? QStringLiteral(", 1 step missing")
                        : QStringLiteral(", %1 steps missing").arg(group.missingCount);
        const QStringList lacking = stepsLackingParts(group, parts.size());
        if (!lacking.isEmpty())
            text += QStringLiteral("; step %1 lacks parts").arg(lacking.join(QStringLiteral(", ")));
        return text + u')';
    }
    QString text = groupPatternName(group) + QStringLiteral("  ") +
                   stepValue(group.numbers.first()) + u'-' + stepValue(group.numbers.last()) +
                   QStringLiteral(" (%1 files").arg(group.members.size());
    if (group.missingCount != u"0")
        text += QStringLiteral(", %1 missing").arg(group.missingCount);
    return text + u')';
}

QString groupToolTip(const FileGroup &group)
{
    if (!group.isSeries())
        return group.path(0);
    QStringList lines{
        QStringLiteral("Folder: %1").arg(folderShown(group.folder)),
        QStringLiteral("First: %1").arg(group.path(0).mid(group.folder.size())),
        QStringLiteral("Last: %1")
            .arg(group.path(int(group.members.size()) - 1).mid(group.folder.size())),
    };
    if (!group.missing.isEmpty()) {
        QStringList ranges;
        for (const NumberRange &range : group.missing.mid(0, missingRangesShown))
            ranges.append(rangeText(range));
        QString missing = QStringLiteral("Missing: ") + ranges.join(QStringLiteral(", "));
        if (group.missing.size() > missingRangesShown)
            missing +=
                QStringLiteral(" and %1 more gaps").arg(group.missing.size() - missingRangesShown);
        lines.append(missing);
    }
    return lines.join(u'\n');
}

QString stepValue(const QString &number)
{
    const qsizetype dot = number.indexOf(u'.');
    if (dot < 0)
        return withoutLeadingZeros(number).toString();
    return withoutLeadingZeros(QStringView(number).left(dot)).toString() + number.mid(dot);
}

int compareDecimals(QStringView a, QStringView b)
{
    const qsizetype aDot = a.indexOf(u'.');
    const qsizetype bDot = b.indexOf(u'.');
    const QStringView aWhole = aDot < 0 ? a : a.left(aDot);
    const QStringView bWhole = bDot < 0 ? b : b.left(bDot);
    if (const int byWhole = compareNumbers(aWhole, bWhole))
        return byWhole;
    QStringView aFraction = aDot < 0 ? QStringView() : a.mid(aDot + 1);
    QStringView bFraction = bDot < 0 ? QStringView() : b.mid(bDot + 1);
    // Trailing zeros count for nothing: 0.50 is 0.5.
    while (!aFraction.isEmpty() && aFraction.back() == u'0')
        aFraction.chop(1);
    while (!bFraction.isEmpty() && bFraction.back() == u'0')
        bFraction.chop(1);
    const int byFraction = aFraction.compare(bFraction);
    return (byFraction > 0) - (byFraction < 0);
}

QString rangesText(const QList<NumberRange> &ranges)
{
    QStringList texts;
    texts.reserve(ranges.size());
    for (const NumberRange &range : ranges)
        texts.append(rangeText(range));
    return texts.join(u',');
}

QList<NumberRange> consecutiveRanges(const QStringList &numbers)
{
    QList<NumberRange> ranges;
    for (const QString &written : numbers) {
        const QString number = withoutLeadingZeros(written).toString();
        if (!ranges.isEmpty() && addNumbers(ranges.last().last, u"1") == number)
            ranges.last().last = number;
        else
            ranges.append({number, number});
    }
    return ranges;
}

namespace {
QString printfEscaped(const QString &text)
{
    QString escaped = text;
    return escaped.replace(u'%', QLatin1String("%%"));
}

QString globEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'?' || c == u'*' || c == u'[') {
            escaped += u'[';
            escaped += c;
            escaped += u']';
        } else {
            escaped += c;
        }
    }
    return escaped;
}
} // namespace

SeriesValues seriesValues(const FileGroup &group)
{
    SeriesValues values;
    values.first = group.path(0);
    values.last = group.path(int(group.members.size()) - 1);
    values.start = group.numbers.first();
    values.end = group.numbers.last();
    values.count = int(group.members.size());
    values.pattern = group.isSeries() ? group.folder + groupPatternName(group) : values.first;
    if (group.hasParts()) {
        const QStringList steps = seriesSteps(group);
        values.count = int(steps.size());
        values.parts = QString::number(distinctByValue(group.partNumbers).size());
        values.frames = rangesText(consecutiveRanges(steps));
        values.missing = rangesText(group.missing);
        const QString stepFormat = group.width > 1
                                       ? QStringLiteral("%0") + QString::number(group.width) + u'd'
                                       : QStringLiteral("%d");
        const QString partFormat =
            group.partWidth > 1 ? QStringLiteral("%0") + QString::number(group.partWidth) + u'd'
                                : QStringLiteral("%d");
        const QString start = group.folder + group.prefix;
        values.printfPattern = printfEscaped(start) + (group.partFirst ? partFormat : stepFormat) +
                               printfEscaped(group.middle) +
                               (group.partFirst ? stepFormat : partFormat) +
                               printfEscaped(group.suffix);
        values.globPattern = globEscaped(start) + u'*' + globEscaped(group.middle) + u'*' +
                             globEscaped(group.suffix);
        return values;
    }
    if (!group.isSeries()) {
        values.frames = withoutLeadingZeros(group.numbers.first()).toString();
        values.printfPattern = printfEscaped(values.first);
        values.globPattern = globEscaped(values.first);
        return values;
    }
    const QString start = group.folder + group.prefix;
    if (group.decimal) {
        // Values have no next one: listed as written, one by one.
        QStringList steps;
        for (const QString &number : group.numbers)
            steps.append(stepValue(number));
        values.frames = steps.join(u',');
        values.printfPattern =
            printfEscaped(start) + QStringLiteral("%g") + printfEscaped(group.suffix);
        values.globPattern = globEscaped(start) + QStringLiteral("*") + globEscaped(group.suffix);
        return values;
    }
    values.frames = rangesText(consecutiveRanges(group.numbers));
    values.missing = rangesText(group.missing);
    values.printfPattern =
        printfEscaped(start) +
        (group.width > 1 ? QStringLiteral("%0") + QString::number(group.width) + u'd'
                         : QStringLiteral("%d")) +
        printfEscaped(group.suffix);
    // A number longer than the padding is written in full, which "?"s do not match.
    const bool fixedLength =
        group.width > 0 && std::all_of(group.numbers.cbegin(), group.numbers.cend(),
                                       [&](const QString &n) { return n.size() == group.width; });
    values.globPattern = globEscaped(start) +
                         (fixedLength ? QString(group.width, u'?') : QStringLiteral("*")) +
                         globEscaped(group.suffix);
    return values;
}

int compareNumbers(QStringView a, QStringView b)
{
    a = withoutLeadingZeros(a);
    b = withoutLeadingZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int byDigits = a.compare(b);
    return (byDigits > 0) - (byDigits < 0);
}

QString addNumbers(QStringView a, QStringView b)
{
    QString sum(std::max(a.size(), b.size()) + 1, u'0');
    int carry = 0;
    for (qsizetype i = 0; i < sum.size(); ++i) {
        const int left = i < a.size() ? a[a.size() - 1 - i].unicode() - u'0' : 0;
        const int right = i < b.size() ? b[b.size() - 1 - i].unicode() - u'0' : 0;
        const int digit = left + right + carry;
        sum[sum.size() - 1 - i] = QChar(u'0' + digit % 10);
        carry = digit / 10;
    }
    return withoutLeadingZeros(sum).toString();
}

QString subtractNumbers(QStringView a, QStringView b)
{
    QString difference(a.size(), u'0');
    int borrow = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const int left = a[a.size() - 1 - i].unicode() - u'0';
        const int right = i < b.size() ? b[b.size() - 1 - i].unicode() - u'0' : 0;
        int digit = left - right - borrow;
        borrow = digit < 0;
        if (borrow)
            digit += 10;
        difference[difference.size() - 1 - i] = QChar(u'0' + digit);
    }
    return withoutLeadingZeros(difference).toString();
}

QStringList seriesSteps(const FileGroup &group)
{
    if (!group.hasParts())
        return group.numbers;
    QStringList steps;
    for (const QString &step : group.numbers) {
        if (steps.isEmpty() || compareNumbers(steps.last(), step) != 0)
            steps.append(step);
    }
    return steps;
}

FileGroup withAxesFlipped(const FileGroup &group)
{
    if (!group.hasParts())
        return group;
    FileGroup flipped = group;
    std::swap(flipped.numbers, flipped.partNumbers);
    flipped.partFirst = !group.partFirst;
    flipped.axesFlipped = !group.axesFlipped;
    flipped.missing.clear();
    settleGrid(flipped);
    return flipped;
}
