#include "FileTypeDetector.h"

#include <QFileInfo>

namespace {
// The catch-all patterns: "*.*" (any name with a dot) and "*" (any name). They are
// not searched; they only answer for names that nothing else matched.
const QString anyNameWithDot = QStringLiteral(".*\\..*");
const QString anyName = QStringLiteral(".*");
// "Nothing matched yet"; a type that bears this name can therefore never be the answer.
const QString noType = QStringLiteral("-NONE-");
const QString automaticType = QStringLiteral("Automatic");

// The key with the step bound in front. A key may open with settings of its own,
// such as "(*UTF)" or a higher bound; the last setting of a kind wins, so the
// bound goes after them. (Verbs such as "(*ACCEPT)" are no settings.)
QString bounded(const QString &key, qint64 limit)
{
    static const QRegularExpression openingSettings(
        QStringLiteral(R"(^(?:\(\*(?:LIMIT_[A-Z]+=[0-9]+|UTF|UCP|NO_[A-Z_]+|NOTEMPTY(?:_ATSTART)?|)"
                       R"(CRLF|CR|LF|ANYCRLF|ANY|NUL|BSR_[A-Z]+)\))*)"));
    const qsizetype end = openingSettings.match(key).capturedEnd();
    return key.left(end) + QStringLiteral("(*LIMIT_MATCH=%1)").arg(limit) + key.mid(end);
}

// A character that means more than itself to the engine.
bool isSpecial(char16_t c)
{
    return QStringView(u"\\^$.|?*+()[]{}").contains(QChar(c));
}

// Whether a character of the name matches a lowercase ASCII character of a plain
// key's text when case is ignored. The engine takes two characters beyond ASCII
// for ASCII letters: the Kelvin sign for "k" and the long s for "s"; no other
// (not the dotless i, say) ever matches an ASCII character.
bool sameIgnoringCase(QChar character, char16_t lower)
{
    const char16_t c = character.unicode();
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c) == lower;
    return (lower == u'k' && c == 0x212A) || (lower == u's' && c == 0x017F);
}

// The literal character of a key at position i, lowercase: "\." is a dot (i
// moves past the backslash); a character that means more to the engine, or is no
// printable ASCII, is none.
std::optional<char16_t> literalAt(const QString &key, qsizetype *i)
{
    const char16_t c = key.at(*i).unicode();
    const char16_t next = *i + 1 < key.size() ? key.at(*i + 1).unicode() : u'\0';
    if (c == u'\\' && next == u'.') {
        ++*i;
        return next;
    }
    if (c < 0x20 || c >= 0x7F || isSpecial(c))
        return std::nullopt;
    return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c;
}
} // namespace

std::optional<QString> FileTypeDetector::plainText(const QString &key)
{
    QString text;
    bool textStarted = false;
    bool textEnded = false; // a wildcard after the text: only wildcards may follow
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        const char16_t next = i + 1 < key.size() ? key.at(i + 1).unicode() : u'\0';
        if (c == u'.' && (next == u'*' || next == u'?')) {
            // Matches nothing as well, so it changes nothing at either end.
            textEnded = textStarted;
            ++i;
            continue;
        }
        const std::optional<char16_t> literal = literalAt(key, &i);
        if (!literal || textEnded)
            return std::nullopt;
        textStarted = true;
        text += QChar(*literal);
    }
    return text;
}

bool FileTypeDetector::containsIgnoringCase(QStringView name, QStringView text, qint64 *steps)
{
    if (text.isEmpty())
        return true;
    qint64 ignored = 0;
    qint64 &counted = steps ? *steps : ignored;
    const char16_t first = text.front().unicode();
    // Nothing but the character itself matches one that is no letter (the dot of
    // an extension, say): a quick test of where the text may start.
    const bool letter = first >= u'a' && first <= u'z';
    const char16_t *chars = name.utf16();
    for (qsizetype start = 0; start + text.size() <= name.size(); ++start) {
        ++counted;
        if (!letter && chars[start] != first)
            continue;
        qsizetype i = 0;
        while (i < text.size() && sameIgnoringCase(name.at(start + i), text.at(i).unicode()))
            ++i;
        counted += i;
        if (i == text.size())
            return true;
    }
    return false;
}

std::optional<FileTypeDetector::Wildcards> FileTypeDetector::wildcards(const QString &key)
{
    Wildcards compiled;
    int tokens = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (tokens == maxWildcardTokens)
            return std::nullopt;
        const char16_t c = key.at(i).unicode();
        const char16_t next = i + 1 < key.size() ? key.at(i + 1).unicode() : u'\0';
        const quint64 bit = quint64(1) << tokens++;
        if (c == u'.' && next == u'*') {
            compiled.m_star |= bit;
            compiled.m_optional |= bit;
            ++i;
        } else if (c == u'.' && next == u'?') {
            compiled.m_anyCharacter |= bit;
            compiled.m_optional |= bit;
            ++i;
        } else {
            const std::optional<char16_t> read = literalAt(key, &i);
            if (!read)
                return std::nullopt;
            const char16_t literal = *read;
            for (char16_t x = 0; x < 128; ++x) {
                if (sameIgnoringCase(QChar(x), literal))
                    compiled.m_ascii[x] |= bit;
            }
            if (literal == u'k')
                compiled.m_kelvin |= bit;
            if (literal == u's')
                compiled.m_longS |= bit;
        }
    }
    for (char16_t x = 0; x < 128; ++x) {
        if (x != u'\n')
            compiled.m_ascii[x] |= compiled.m_anyCharacter;
    }
    compiled.m_accept = quint64(1) << tokens;
    // The longest run of literal text (the last of equal ones, which an extension
    // makes the most telling): a name without it cannot match.
    QString run;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const bool wildcard =
            i + 1 < key.size() && key.at(i) == QLatin1Char('.') &&
            (key.at(i + 1) == QLatin1Char('*') || key.at(i + 1) == QLatin1Char('?'));
        if (i == key.size() || wildcard) {
            if (run.size() >= compiled.m_required.size())
                compiled.m_required = run;
            run.clear();
            ++i;
            continue;
        }
        if (key.at(i) == QLatin1Char('\\'))
            ++i;
        run += key.at(i).toLower();
    }
    return compiled;
}

quint64 FileTypeDetector::Wildcards::closure(quint64 states, qint64 *steps) const
{
    for (;;) {
        const quint64 more = states | ((states & m_optional) << 1);
        if (more == states)
            return states;
        states = more;
        ++*steps;
    }
}

bool FileTypeDetector::Wildcards::foundIn(QStringView name, qint64 *steps) const
{
    if (!m_required.isEmpty() && !containsIgnoringCase(name, m_required, steps))
        return false;
    quint64 states = closure(1, steps);
    for (qsizetype i = 0; !(states & m_accept) && i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        // The engine's "." takes a character beyond the BMP whole.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        quint64 consumers = 0;
        if (c < 128)
            consumers = m_ascii[c];
        else
            consumers = m_anyCharacter | (c == 0x212A ? m_kelvin : 0) | (c == 0x017F ? m_longS : 0);
        const quint64 staying = c == u'\n' ? 0 : states & m_star;
        states = closure(((states & consumers) << 1) | staying | 1, steps);
        ++*steps;
    }
    return states & m_accept;
}

FileTypeDetector::FileTypeDetector(const QMap<QString, QString> &patternToType)
{
    // The keys only the engine searches share the budget.
    qint64 forEngine = 0;
    for (auto it = patternToType.cbegin(); it != patternToType.cend(); ++it) {
        if (!plainText(it.key()) && !wildcards(it.key()))
            ++forEngine;
    }
    const qint64 engineShare =
        forEngine > 0 ? qBound<qint64>(1, nameStepBudget / forEngine, qint64(matchStepLimit))
                      : qint64(matchStepLimit);
    for (auto it = patternToType.cbegin(); it != patternToType.cend(); ++it) {
        if (it.key() == anyNameWithDot || it.key() == anyName)
            continue;
        std::optional<QString> plain = plainText(it.key());
        std::optional<Wildcards> wild = plain ? std::nullopt : wildcards(it.key());
        // Plain and wildcard keys meet the engine only with names it alone reads.
        const qint64 limit = plain || wild ? qint64(matchStepLimit) : engineShare;
        QRegularExpression expression(bounded(it.key(), limit),
                                      QRegularExpression::CaseInsensitiveOption);
        // An invalid expression never matches; dropping it keeps the order of the rest.
        if (!expression.isValid())
            continue;
        expression.optimize();
        m_patterns.append({it.key(), expression, it.value(), std::move(plain),
                           wild ? std::make_shared<const Wildcards>(*wild) : nullptr, limit});
    }
    m_overBound.fill(false, m_patterns.size());
    // When both are declared, the "*.*" type wins, even for names without a dot.
    if (patternToType.contains(anyNameWithDot)) {
        m_catchAllType = patternToType.value(anyNameWithDot);
        m_hasCatchAll = true;
    } else if (patternToType.contains(anyName)) {
        m_catchAllType = patternToType.value(anyName);
        m_hasCatchAll = true;
    }
}

QString FileTypeDetector::detect(const QString &path) const
{
    // The last component alone: a separator at the end leaves an empty name. Cut
    // from the path where only "/" can separate; QFileInfo knows the rest ("\\"
    // and drives on Windows).
    const bool plainPath = !path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char(':'));
    const QString fileInfoName = plainPath ? QString() : QFileInfo(path).fileName();
    const QStringView name = plainPath
                                 ? QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1)
                                 : QStringView(fileInfoName);
    // The engine takes no name that is not valid UTF-16 (it answers each search
    // with an error), and a long name could reach the bound even with a plain key.
    const bool plainSearch = name.size() <= plainSearchMaxName && name.isValidUtf16();
    QString result = noType;
    qint64 steps = 0;
    for (qsizetype i = 0; i < m_patterns.size(); ++i) {
        const Pattern &pattern = m_patterns.at(i);
        bool found = false;
        bool overBound = false;
        if (plainSearch && pattern.plainText) {
            found = containsIgnoringCase(name, *pattern.plainText, &steps);
        } else if (plainSearch && pattern.wildcards) {
            found = pattern.wildcards->foundIn(name, &steps);
        } else {
            steps += pattern.engineSteps;
            if (steps <= nameStepBudget) {
                const QRegularExpressionMatch match = pattern.expression.match(name);
                found = match.hasMatch();
                // A search that stopped at the bound (or on another error of the
                // matcher) ends as an invalid match.
                overBound = !match.isValid();
            }
        }
        if (steps > nameStepBudget) {
            // Out of steps: no pattern decides for this name.
            m_overBound[i] = true;
            m_anyOverBound = true;
            return automaticType;
        }
        if (found) {
            result = pattern.typeName;
            break;
        }
        if (overBound) {
            m_overBound[i] = true;
            m_anyOverBound = true;
        }
    }
    if (result == noType && m_hasCatchAll)
        result = m_catchAllType;
    return result == noType ? automaticType : result;
}

QStringList FileTypeDetector::patternsOverBound() const
{
    QStringList keys;
    for (qsizetype i = 0; i < m_patterns.size(); ++i) {
        if (m_overBound.at(i))
            keys.append(m_patterns.at(i).key);
    }
    return keys;
}

bool FileTypeDetector::overBoundNews() const
{
    if (!m_anyOverBound || m_overBoundTold)
        return false;
    m_overBoundTold = true;
    return true;
}

bool typeClaims(const FileTypeDetector &detector, const QStringList &typeNames, const QString &name)
{
    return typeNames.contains(detector.detect(name));
}

int newRowTypeIndex(const QStringList &typeNames, const QString &detected)
{
    return qMax(0, int(typeNames.indexOf(detected)));
}

int replacedRowTypeIndex(const QStringList &typeNames, const QString &detected)
{
    const int index = int(typeNames.indexOf(detected));
    return index >= 0 ? index : int(typeNames.size()) - 1;
}

QString slowPatternsReport(const QStringList &expressions)
{
    return QStringLiteral("These file-name patterns of the settings take too long to match "
                          "some names, so they were taken as not matching them:\n\n") +
           expressions.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nCheck the types of the files listed, and simplify the "
                          "patterns (fewer \"*\" in a row).");
}
