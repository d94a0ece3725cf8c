#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Guesses a file's type from its name with the settings file's pattern table
// (regular expression -> type name). The expressions are compiled once, here, so
// that adding thousands of rows costs one search per pattern and file, no more.
//
// The work is bounded twice. Each name has a budget of steps across all patterns
// (nameStepBudget): thousands of patterns, or a long name, cannot make one name
// cost more than a few milliseconds. A name that exhausts it gets no type from
// the patterns ("Automatic": a new row shows the first type), and the pattern
// that was being searched is listed in patternsOverBound(). Keys made of
// literal text and the wildcards the settings write ("*" as ".*", "?" as ".?")
// are matched here in steps counted exactly, one a character of the name; a
// pattern such as "*a*a*a*a*a*a*a*a*b" costs no more than "*.b". Any other key
// goes to the expression engine, whose search is bounded by its own step count:
// an equal share of the budget among such keys, at most matchStepLimit. A search
// that reaches it counts as no match, and the pattern is listed too.
class FileTypeDetector
{
public:
    // Steps of the matcher one search may take. Patterns made of extensions and a
    // few stars need a few thousand at most, even on names of hundreds of
    // characters; the bound costs a fraction of a millisecond per name.
    static constexpr int matchStepLimit = 100000;
    // Steps one name may take across all patterns: a plain or wildcard key costs a
    // step a character of the name, a key for the engine its share.
    static constexpr qint64 nameStepBudget = 1000000;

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
    static bool containsIgnoringCase(QStringView name, QStringView text, qint64 *steps = nullptr);

    // A key of literal text (printable ASCII, "\." for a dot) and the wildcards
    // ".*" and ".?", at most maxWildcardTokens of them, compiled for a search
    // that answers as the engine's case-insensitive search; none for any other.
    class Wildcards;
    static constexpr int maxWildcardTokens = 63;
    static std::optional<Wildcards> wildcards(const QString &key);

private:
    struct Pattern
    {
        QString key;
        QRegularExpression expression;
        QString typeName;
        std::optional<QString> plainText; // none: the engine searches
        std::shared_ptr<const Wildcards> wildcards;
        qint64 engineSteps = matchStepLimit; // the bound of its search by the engine
    };
    QList<Pattern> m_patterns;       // in ascending key order, catch-alls left out
    mutable QList<bool> m_overBound; // parallel to m_patterns
    mutable bool m_anyOverBound = false;
    mutable bool m_overBoundTold = false;
    QString m_catchAllType; // empty: no catch-all pattern declared
    bool m_hasCatchAll = false;
};

// The states of a search are the tokens matched so far, one bit each (bit 0:
// none, always set, as the search may start at any character), advanced over the
// name a character at a time.
class FileTypeDetector::Wildcards
{
public:
    // Whether the key occurs in name (valid UTF-16); steps grow by the work done.
    bool foundIn(QStringView name, qint64 *steps) const;

private:
    friend class FileTypeDetector;
    quint64 closure(quint64 states, qint64 *steps) const;

    quint64 m_ascii[128] = {};  // the tokens that consume this ASCII character
    quint64 m_anyCharacter = 0; // ".?": consumes anything but a line feed
    quint64 m_kelvin = 0;       // "k": the engine takes the Kelvin sign for it
    quint64 m_longS = 0;        // "s": and the long s
    quint64 m_star = 0;         // ".*": stays where it is on a character
    quint64 m_optional = 0;     // ".?" and ".*": may match nothing
    quint64 m_accept = 1;       // every token matched
    QString m_required;         // literal text every match holds, lowercase
};

// The item a new row's type box shows for the type detected, as an index into
// the declared types: that type, or the first when none is declared by that name
// ("Automatic", say).
int newRowTypeIndex(const QStringList &typeNames, const QString &detected);

// The same for a row whose file is replaced from its own file dialog: the type,
// or the last one.
int replacedRowTypeIndex(const QStringList &typeNames, const QString &detected);

// Whether a file found in a folder comes in: a declared type claims its name
// (the window's Add folder and the scripts' --folder alike).
bool typeClaims(const FileTypeDetector &detector, const QStringList &typeNames,
                const QString &name);

// What the user is told about patterns whose search was cut short: which, and
// that the files they were meant for got another type.
QString slowPatternsReport(const QStringList &expressions);
