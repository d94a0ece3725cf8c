#include "NumberedSeries.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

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
    // The key is the path with the run cut out and a "/" in its place, which no
    // name holds, so that the text after it is known to be the suffix.
    QList<FileGroup> groups;
    for (int place = 0; place < mostRuns; ++place) {
        QHash<QString, int> bucketOf;
        std::vector<std::vector<Candidate>> buckets;
        for (int i = 0; i < count; ++i) {
            if (entries[i].inSeries || entries[i].runCount <= place)
                continue;
            const Run run = runOf(i, place);
            const QStringView path = paths[i];
            QString key;
            key.reserve(path.size() + 1 - run.length);
            key.append(path.left(run.start)).append(u'/').append(path.mid(run.start + run.length));
            const auto found = bucketOf.constFind(key);
            const Candidate candidate{i, path.mid(run.start, run.length)};
            if (found != bucketOf.cend()) {
                buckets[*found].push_back(candidate);
            } else {
                bucketOf.insert(key, int(buckets.size()));
                buckets.push_back({candidate});
            }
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
    return group.prefix + QString(std::max(group.width, 1), u'#') + group.suffix;
}

QString groupRowText(const FileGroup &group)
{
    if (!group.isSeries())
        return groupPatternName(group);
    QString text = groupPatternName(group) + QStringLiteral("  ") +
                   withoutLeadingZeros(group.numbers.first()).toString() + u'-' +
                   withoutLeadingZeros(group.numbers.last()).toString() +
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
        QStringLiteral("First: %1").arg(group.prefix + group.numbers.first() + group.suffix),
        QStringLiteral("Last: %1").arg(group.prefix + group.numbers.last() + group.suffix),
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
    return withoutLeadingZeros(number).toString();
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
    if (!group.isSeries()) {
        values.frames = withoutLeadingZeros(group.numbers.first()).toString();
        values.printfPattern = printfEscaped(values.first);
        values.globPattern = globEscaped(values.first);
        return values;
    }
    values.frames = rangesText(consecutiveRanges(group.numbers));
    values.missing = rangesText(group.missing);
    const QString start = group.folder + group.prefix;
    values.printfPattern =
        printfEscaped(start) +
        (group.width > 0 ? QStringLiteral("%0") + QString::number(group.width) + u'd'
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
