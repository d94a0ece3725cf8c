#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// How the settings check words what it finds: values quoted, lists joined, and
// the name a mistyped one most likely meant.

// A value as a message shows it: quoted, on one line, and not too long to read.
QString quoted(const QString &value);

// "a", "a and b", "a, b and c"
QString listed(const QStringList &items);

// " (did you mean \"suggestion\"?)"
QString didYouMean(const QString &suggestion);

// The candidate that a mistyped word most likely meant: the closest by edit
// distance regardless of case, when it is close at all (a third of the shorter
// length, one to three edits); else empty. Each comparison spends from budget,
// when one is given.
QString closestOf(const QString &word, const QStringList &candidates, qint64 *budget = nullptr);

// Suggestions among the declared file types, which may be many, for names that
// may be many too: each name is looked at once, and the work as a whole is
// bounded, so that a document full of distinct unknown names stays linear.
class TypeSuggester
{
public:
    void setTypes(const QStringList &types) { m_types = types; }
    QString closest(const QString &name);

private:
    static constexpr int maxCached = 10000;
    QStringList m_types;
    QHash<QString, QString> m_cache;
    qint64 m_budget = 50'000'000; // cells of the distance tables, all names together
};

// An element inside another, as messages name it: "GENERAL/ENTRY".
QString elementPath(const QString &outer, const QString &inner);
