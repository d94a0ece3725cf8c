#include "SettleRule.h"

#include "recent/WindowState.h"

#include <QFileInfo>

#include <QRegularExpression>
#include <algorithm>

namespace {
QStringView withoutLeadingZeros(QStringView digits)
{
    qsizetype start = 0;
    while (start + 1 < digits.size() && digits.at(start) == u'0')
        ++start;
    return digits.mid(start);
}
} // namespace

void recountMissing(FileGroup &group)
{
    group.missing.clear();
    group.missingCount = QStringLiteral("0");
    for (qsizetype i = 1; i < group.numbers.size(); ++i) {
        const QString after = addNumbers(group.numbers.at(i - 1), u"1");
        if (compareNumbers(after, group.numbers.at(i)) >= 0)
            continue;
        group.missing.append(
            {withoutLeadingZeros(after).toString(),
             withoutLeadingZeros(subtractNumbers(group.numbers.at(i), u"1")).toString()});
        group.missingCount =
            addNumbers(group.missingCount, subtractNumbers(group.numbers.at(i), after));
    }
}

SettledRows settledRows(const QList<FileSnapshot> &rows, int settleSeconds, const QDateTime &now,
                        HeldBack heldBack)
{
    SettledRows settled;
    // Nothing to hold back: the rows as they are, shared rather than copied.
    if (settleSeconds <= 0 || std::none_of(rows.cbegin(), rows.cend(), [](const FileSnapshot &row) {
            return row.series && row.series->isSeries();
        })) {
        settled.rows = rows;
        return settled;
    }
    settled.rows.reserve(rows.size());
    for (const FileSnapshot &row : rows) {
        if (settleSeconds <= 0 || !row.series || !row.series->isSeries()) {
            settled.rows.append(row);
            continue;
        }
        const FileGroup &group = *row.series;
        const QString newest = group.path(int(group.members.size() - 1));
        const QDateTime changed = QFileInfo(newest).lastModified();
        const qint64 age = changed.isValid() ? changed.secsTo(now) : settleSeconds;
        if (age >= settleSeconds || age <= -settleSeconds) {
            settled.rows.append(row);
            continue;
        }
        settled.told.append(QStringLiteral("%1 is still being written: left out")
                                .arg(QFileInfo(newest).fileName()));
        FileSnapshot kept = row;
        FileGroup shorter = group;
        shorter.members.removeLast();
        shorter.numbers.removeLast();
        if (shorter.isSeries()) {
            recountMissing(shorter);
            kept.series = std::make_shared<const FileGroup>(std::move(shorter));
        } else {
            kept.series.reset();
        }
        settled.rows.append(std::move(kept));
        if (heldBack == HeldBack::Excluded) {
            FileSnapshot step = row;
            step.series.reset();
            step.filePath = newest;
            step.include = false;
            settled.rows.append(std::move(step));
        }
    }
    return settled;
}

std::optional<int> parseSettleSeconds(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,5}\\z"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int seconds = text.toInt();
    if (seconds > 24 * 60 * 60)
        return std::nullopt;
    return seconds;
}

int settleSecondsOf(const QString &stateFile)
{
    const QVariant value = WindowStateStore(stateFile, QString()).value(settleSecondsKey, false);
    return parseSettleSeconds(value.toString()).value_or(defaultSettleSeconds);
}
