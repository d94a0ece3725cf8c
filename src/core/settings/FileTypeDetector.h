#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// Guesses a file's type from its name with the settings file's pattern table
// (regular expression -> type name). The expressions are compiled once, here, so
// that adding thousands of rows costs one search per pattern and file, no more.
//
// Each search is bounded: a pattern such as "*a*a*a*a*a*a*a*a*b" backtracks
// through billions of ways to place its stars in a long name that it does not
// match, and would freeze the window. A search that reaches the bound counts as
// no match, and the pattern is listed in patternsOverBound().
class FileTypeDetector
{
public:
    // Steps of the matcher one search may take. Patterns made of extensions and a
    // few stars need a few thousand at most, even on names of hundreds of
    // characters; the bound costs a fraction of a millisecond per name.
    static constexpr int matchStepLimit = 100000;

    FileTypeDetector() = default;
    explicit FileTypeDetector(const QMap<QString, QString> &patternToType);

    // The type of the file the path names, judged by its last component alone:
    // the first pattern, in ascending key order, found anywhere in the name
    // regardless of case; else the catch-all type; else "Automatic".
    QString detect(const QString &path) const;

    // The patterns (keys of the table, in ascending order) whose search reached
    // the bound for some name since this detector was made.
    QStringList patternsOverBound() const;
    // Whether a search has reached the bound that the user has not been told of:
    // true once, the first time one has, so that the user hears of it once (the
    // report then names patternsOverBound()).
    bool overBoundNews() const;

    // Names up to this long are searched for a plain key's text without the
    // engine: within it the engine's search of such a key takes about one step
    // per character, far from the bound, so both answer alike.
    static constexpr qsizetype plainSearchMaxName = 10000;

    // The text a key searches for when it is a plain one (an extension, say: the
    // settings make "*.png" into ".*\.png"), lowercase; none for any other key.
    // A plain key is the text with only "\." escapes, and ".*" or ".?" at
    // either end at most, which change nothing in a search anywhere in a name.
    static std::optional<QString> plainText(const QString &key);
    // Whether name holds text (lowercase ASCII) regardless of case, exactly as the
    // engine's case-insensitive search finds it.
    static bool containsIgnoringCase(QStringView name, QStringView text);

private:
    struct Pattern
    {
        QString key;
        QRegularExpression expression;
        QString typeName;
        std::optional<QString> plainText; // none: the engine searches
    };
    QList<Pattern> m_patterns;       // in ascending key order, catch-alls left out
    mutable QList<bool> m_overBound; // parallel to m_patterns
    mutable bool m_anyOverBound = false;
    mutable bool m_overBoundTold = false;
    QString m_catchAllType; // empty: no catch-all pattern declared
    bool m_hasCatchAll = false;
};

// The item a new row's type box shows for the type detected, as an index into
// the declared types: that type, or the first when none is declared by that name
// ("Automatic", say).
int newRowTypeIndex(const QStringList &typeNames, const QString &detected);

// The same for a row whose file is replaced from its own file dialog: the type,
// or the last one.
int replacedRowTypeIndex(const QStringList &typeNames, const QString &detected);

// What the user is told about patterns whose search was cut short: which, and
// that the files they were meant for got another type.
QString slowPatternsReport(const QStringList &expressions);
