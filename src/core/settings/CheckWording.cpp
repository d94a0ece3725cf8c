#include "CheckWording.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
// How far apart two names may be and still be taken for one another.
int allowedDistance(qsizetype shorter)
{
    return int(qBound(qsizetype(1), shorter / 3, qsizetype(3)));
}

// Edit distance regardless of case, or limit + 1 when it is larger.
int distance(const QString &a, const QString &b, int limit)
{
    std::vector<int> previous(size_t(b.size() + 1)), current(size_t(b.size() + 1));
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int rowBest = current[0];
        const QChar x = a.at(i - 1).toCaseFolded();
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution =
                previous[size_t(j - 1)] + (x == b.at(j - 1).toCaseFolded() ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
            rowBest = std::min(rowBest, current[size_t(j)]);
        }
        if (rowBest > limit)
            return limit + 1;
        std::swap(previous, current);
    }
    return std::min(previous[size_t(b.size())], limit + 1);
}
} // namespace

QString quoted(const QString &value)
{
    constexpr int longest = 80;
    QString shown = value;
    if (shown.size() > longest) {
        qsizetype kept = longest - 3;
        if (shown.at(kept - 1).isHighSurrogate())
            --kept;
        shown = shown.left(kept) + QLatin1String("...");
    }
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    shown.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") +
           items.last();
}

QString didYouMean(const QString &suggestion)
{
    return QStringLiteral(" (did you mean %1?)").arg(quoted(suggestion));
}

QString closestOf(const QString &word, const QStringList &candidates, qint64 *budget)
{
    constexpr qsizetype longest = 64;
    if (word.size() > longest)
        return QString();
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString &candidate : candidates) {
        if (candidate.size() > longest || candidate == word)
            continue;
        const int limit = allowedDistance(qMin(word.size(), candidate.size()));
        if (qAbs(word.size() - candidate.size()) > limit)
            continue;
        if (budget) {
            if (*budget <= 0)
                break;
            *budget -= qint64(word.size() + 1) * (candidate.size() + 1);
        }
        const int d = distance(word, candidate, limit);
        if (d <= limit && d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

QString TypeSuggester::closest(const QString &name)
{
    const auto cached = m_cache.constFind(name);
    if (cached != m_cache.cend())
        return *cached;
    const QString best = closestOf(name, m_types, &m_budget);
    if (m_cache.size() < maxCached)
        m_cache.insert(name, best);
    return best;
}

QString elementPath(const QString &outer, const QString &inner)
{
    return outer + QLatin1Char('/') + inner;
}
