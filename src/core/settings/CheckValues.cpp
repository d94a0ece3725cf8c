#include "CheckValues.h"

#include "settings/CheckWording.h"
#include "settings/SettingsFormat.h"
#include "system/Reason.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace SettingsFormat;

namespace {

// What a file-name pattern's characters do once it is an expression, beyond "*"
// and "?": a backslash before ".", "*" or "?", and the characters that are not
// plain in a file name (a class in brackets reads as it does in file names).
struct PatternReading
{
    QStringList meanings; // "\"+\" repeats", in order of first appearance
    QString literal;      // the pattern with those characters escaped
    QChar escapedSpecial; // ".", "*" or "?" after a backslash, or null
};

// What a character outside a class means in an expression, when it means more
// than itself there; empty for a plain one. An anchor where it is plainly
// meant, at an end, is left alone.
QString meaningAt(const QString &pattern, qsizetype i)
{
    static const QRegularExpression quantifier(QStringLiteral(R"(\G\{\d+(,\d*)?\})"));
    const QChar c = pattern.at(i);
    if (c == QLatin1Char('+'))
        return QStringLiteral("\"+\" repeats");
    if (c == QLatin1Char('{') && quantifier.match(pattern, i).hasMatch())
        return QStringLiteral("\"{}\" repeats");
    if (c == QLatin1Char('(') || c == QLatin1Char(')'))
        return QStringLiteral("\"(\" and \")\" group");
    if (c == QLatin1Char('|'))
        return QStringLiteral("\"|\" separates alternatives");
    if (c == QLatin1Char('^') && i > 0)
        return QStringLiteral("\"^\" anchors");
    if (c == QLatin1Char('$') && i + 1 < pattern.size())
        return QStringLiteral("\"$\" anchors");
    return QString();
}

PatternReading readPattern(const QString &pattern)
{
    PatternReading reading;
    QSet<QChar> seen;
    const qsizetype size = pattern.size();
    bool inClass = false;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            reading.literal += c;
            if (i + 1 < size) {
                const QChar next = pattern.at(++i);
                if (reading.escapedSpecial.isNull() && QStringView(u".*?").contains(next))
                    reading.escapedSpecial = next;
                reading.literal += next;
            }
            continue;
        }
        if (inClass) {
            if (c == QLatin1Char(']'))
                inClass = false;
            reading.literal += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            inClass = true;
            reading.literal += c;
            // A "]" first in the class, after an optional "^", is one of its members.
            if (i + 1 < size && pattern.at(i + 1) == QLatin1Char('^'))
                reading.literal += pattern.at(++i);
            if (i + 1 < size && pattern.at(i + 1) == QLatin1Char(']'))
                reading.literal += pattern.at(++i);
            continue;
        }
        const QString meaning = meaningAt(pattern, i);
        if (!meaning.isEmpty()) {
            const QChar kind = c == QLatin1Char(')') ? QLatin1Char('(') : c;
            if (!seen.contains(kind)) {
                seen.insert(kind);
                reading.meanings.append(meaning);
            }
            reading.literal += QLatin1Char('\\');
        }
        reading.literal += c;
    }
    return reading;
}

// The placeholder that a misspelt "~word~" most likely meant.
QString placeholderFor(const QString &word)
{
    static const QStringList names = [] {
        QStringList bare;
        for (const QString &placeholder : placeholders)
            bare.append(placeholder.mid(1, placeholder.size() - 2));
        return bare;
    }();
    const QString folded = word.toCaseFolded();
    for (const QString &name : names) {
        if (folded.startsWith(name) || (folded.size() >= 2 && name.startsWith(folded)))
            return QLatin1Char('~') + name + QLatin1Char('~');
    }
    // Letters in another order ("~frist~") are a slip of the fingers too.
    QString sorted = folded;
    std::sort(sorted.begin(), sorted.end());
    for (const QString &name : names) {
        QString letters = name;
        std::sort(letters.begin(), letters.end());
        if (letters == sorted)
            return QLatin1Char('~') + name + QLatin1Char('~');
    }
    const QString close = closestOf(folded, names);
    return close.isEmpty() ? QString() : QLatin1Char('~') + close + QLatin1Char('~');
}

bool isWordCharacter(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

// The end of a "~word~" that starts at i (the index of its closing "~"), or -1
// when none starts there. A closing "~" that opens a real placeholder belongs to
// that one.
qsizetype wordPlaceholderEnd(const QString &text, qsizetype i)
{
    const qsizetype size = text.size();
    qsizetype end = i + 1;
    if (end >= size || !isWordCharacter(text.at(end)) || text.at(end).isDigit() ||
        text.at(end) == QLatin1Char('_'))
        return -1;
    while (end < size && isWordCharacter(text.at(end)))
        ++end;
    const auto opensPlaceholder = [&](qsizetype at) {
        const QStringView rest = QStringView(text).mid(at);
        return std::any_of(placeholders.cbegin(), placeholders.cend(),
                           [&](const QString &p) { return rest.startsWith(p); });
    };
    if (end >= size || text.at(end) != QLatin1Char('~') || opensPlaceholder(end))
        return -1;
    return end;
}

// The patterns a list written in one pattern holds ("*.png,*.jpg", "*.txt
// *.md"): two or more items, separated by commas or blanks, each with a "*" or
// a "."; empty when the pattern does not read as such a list.
QStringList listedPatterns(const QString &pattern)
{
    static const QRegularExpression separators(QStringLiteral(R"([,\s]+)"));
    const QString trimmed = pattern.trimmed();
    if (!trimmed.contains(separators))
        return {};
    const QStringList items = trimmed.split(separators, Qt::SkipEmptyParts);
    if (items.size() < 2)
        return {};
    for (const QString &item : items) {
        if (!item.contains(QLatin1Char('*')) && !item.contains(QLatin1Char('.')))
            return {};
    }
    return items;
}

// What gives a pattern away as written in expression syntax where it then
// means something else: ".*" after a word behind a "^" ("^notes.*", where "."
// is a dot here), or a "?" between two letters meant to make the first optional
// ("jpe?g", where "?" is one character or none). Anchors that do what they say
// ("*.gif$") are no sign. Empty when nothing gives it away.
QString expressionSyntaxSign(const QString &pattern)
{
    if (pattern.startsWith(QLatin1Char('^'))) {
        for (qsizetype i = 2; i + 1 < pattern.size(); ++i) {
            if (pattern.at(i) == QLatin1Char('.') && pattern.at(i + 1) == QLatin1Char('*') &&
                pattern.at(i - 1).isLetterOrNumber())
                return QStringLiteral("\"%1.*\" after \"^\"").arg(pattern.at(i - 1));
        }
    }
    for (qsizetype i = 1; i + 1 < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('?') && pattern.at(i - 1).isLetter() &&
            pattern.at(i + 1).isLetter())
            return QStringLiteral("\"%1?\"").arg(pattern.at(i - 1));
    }
    return QString();
}

} // namespace

QStringList patternProblems(const QString &place, const QString &pattern, const QString &expression,
                            const QString &invalidReason)
{
    if (!invalidReason.isEmpty()) {
        return {QStringLiteral("%1: pattern %2 never matches: as an expression it is invalid (%3)")
                    .arg(place, quoted(pattern), reasonClause(invalidReason))};
    }
    QStringList problems;
    const QString trimmed = pattern.trimmed();
    if (trimmed != pattern) {
        const bool atStart = pattern.front().isSpace();
        const bool atEnd = pattern.back().isSpace();
        const QString where = atStart && atEnd ? QStringLiteral("blanks around it")
                              : atStart        ? QStringLiteral("a blank at its start")
                                               : QStringLiteral("a blank at its end");
        problems.append(
            QStringLiteral("%1: pattern %2 has %3, which file names must then hold too%4")
                .arg(place, quoted(pattern), where,
                     trimmed.isEmpty() ? QString() : didYouMean(trimmed)));
    }

    const QStringList items = listedPatterns(pattern);
    if (!items.isEmpty()) {
        problems.append(QStringLiteral("%1: pattern %2 is one pattern, which only a name holding "
                                       "all of it matches; write one pattern each, separated "
                                       "by \";\" (%3)")
                            .arg(place, quoted(pattern), quoted(items.join(QLatin1Char(';')))));
    }
    const QString sign = expressionSyntaxSign(pattern);
    if (!sign.isEmpty()) {
        problems.append(QStringLiteral("%1: pattern %2 looks written as an expression (%3), but "
                                       "a pattern is found anywhere in a name, with \"*\" for "
                                       "any characters, \"?\" for one character or none, and "
                                       "\".\" for a dot")
                            .arg(place, quoted(pattern), sign));
    }

    const PatternReading reading = readPattern(pattern);
    if (reading.escapedSpecial == QLatin1Char('.')) {
        QString plain = pattern;
        plain.replace(QLatin1String("\\."), QLatin1String("."));
        problems.append(QStringLiteral("%1: pattern %2 matches a backslash and any character "
                                       "where \"\\.\" stands, as \".\" is literal already "
                                       "(write %3)")
                            .arg(place, quoted(pattern), quoted(plain)));
    } else if (!reading.escapedSpecial.isNull()) {
        problems.append(
            QStringLiteral("%1: in pattern %2 a backslash does not make \"%3\" literal: it "
                           "becomes the expression %4")
                .arg(place, quoted(pattern), QString(reading.escapedSpecial), quoted(expression)));
    }
    if (!reading.meanings.isEmpty()) {
        problems.append(
            QStringLiteral("%1: pattern %2 is read as an expression, in which %3 (for the "
                           "literal, write %4)")
                .arg(place, quoted(pattern), listed(reading.meanings), quoted(reading.literal)));
    }
    return problems;
}

QStringList templateProblems(const std::function<QString()> &subject, const QString &text,
                             bool argument)
{
    QStringList problems;
    QStringList misspelt;
    QStringList unreplaced; // in an argument, which only ~file~ is replaced in
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i) != QLatin1Char('~'))
            continue;
        const QStringView rest = QStringView(text).mid(i);
        const auto known = std::find_if(placeholders.cbegin(), placeholders.cend(),
                                        [&](const QString &p) { return rest.startsWith(p); });
        if (known != placeholders.cend()) {
            if (argument && *known != filePlaceholder && *known != manifestPlaceholder &&
                !unreplaced.contains(*known))
                unreplaced.append(*known);
            i += known->size() - 1;
            continue;
        }
        const qsizetype end = wordPlaceholderEnd(text, i);
        if (end < 0)
            continue;
        const QString word = text.mid(i, end - i + 1);
        if (!misspelt.contains(word)) {
            misspelt.append(word);
            const QString meant = placeholderFor(text.mid(i + 1, end - i - 1));
            problems.append(
                QStringLiteral("%1 holds %2, which is not a placeholder%3")
                    .arg(subject(), quoted(word),
                         meant.isEmpty()
                             ? QStringLiteral(" (they are %1)").arg(listed(placeholders))
                             : didYouMean(meant)));
        }
        i = end - 1;
    }
    if (!unreplaced.isEmpty()) {
        problems.append(QStringLiteral("%1 holds %2, which %3 as written: only %4 is replaced in "
                                       "arguments")
                            .arg(subject(), listed(unreplaced),
                                 unreplaced.size() == 1 ? QStringLiteral("is passed")
                                                        : QStringLiteral("are passed"),
                                 filePlaceholder));
    }
    return problems;
}

// The category switch follows the first keyword a tag contains, wherever it
// stands; one found only inside a longer word is most likely there by chance.
QString tagProblem(const QString &place, const QString &tag)
{
    for (const QString &keyword : categoryKeywords) {
        qsizetype at = tag.indexOf(keyword);
        if (at < 0)
            continue;
        for (; at >= 0; at = tag.indexOf(keyword, at + 1)) {
            if (at == 0 || !tag.at(at - 1).isLetter())
                return QString();
        }
        // The switch bears the keyword's name, capitalised.
        const QString box = keyword.left(1).toUpper() + keyword.mid(1);
        return QStringLiteral("%1: tag %2 holds \"%3\" only inside a word, yet the %4 switch "
                              "governs its line")
            .arg(place, quoted(tag), keyword, box);
    }
    return QString();
}
