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
QString bounded(const QString &key)
{
    static const QRegularExpression openingSettings(
        QStringLiteral(R"(^(?:\(\*(?:LIMIT_[A-Z]+=[0-9]+|UTF|UCP|NO_[A-Z_]+|NOTEMPTY(?:_ATSTART)?|)"
                       R"(CRLF|CR|LF|ANYCRLF|ANY|NUL|BSR_[A-Z]+)\))*)"));
    const qsizetype end = openingSettings.match(key).capturedEnd();
    return key.left(end) +
           QStringLiteral("(*LIMIT_MATCH=%1)").arg(FileTypeDetector::matchStepLimit) + key.mid(end);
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
        char16_t literal = c;
        if (c == u'\\' && next == u'.') {
            literal = next;
            ++i;
        } else if (c < 0x20 || c >= 0x7F || isSpecial(c)) {
            return std::nullopt;
        }
        if (textEnded)
            return std::nullopt;
        textStarted = true;
        text += QChar(literal >= u'A' && literal <= u'Z' ? char16_t(literal | 0x20) : literal);
    }
    return text;
}

bool FileTypeDetector::containsIgnoringCase(QStringView name, QStringView text)
{
    if (text.isEmpty())
        return true;
    const char16_t first = text.front().unicode();
    // Nothing but the character itself matches one that is no letter (the dot of
    // an extension, say): a quick test of where the text may start.
    const bool letter = first >= u'a' && first <= u'z';
    const char16_t *chars = name.utf16();
    for (qsizetype start = 0; start + text.size() <= name.size(); ++start) {
        if (!letter && chars[start] != first)
            continue;
        qsizetype i = 0;
        while (i < text.size() && sameIgnoringCase(name.at(start + i), text.at(i).unicode()))
            ++i;
        if (i == text.size())
            return true;
    }
    return false;
}

FileTypeDetector::FileTypeDetector(const QMap<QString, QString> &patternToType)
{
    for (auto it = patternToType.cbegin(); it != patternToType.cend(); ++it) {
        if (it.key() == anyNameWithDot || it.key() == anyName)
            continue;
        QRegularExpression expression(bounded(it.key()), QRegularExpression::CaseInsensitiveOption);
        // An invalid expression never matches; dropping it keeps the order of the rest.
        if (!expression.isValid())
            continue;
        expression.optimize();
        m_patterns.append({it.key(), expression, it.value(), plainText(it.key())});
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
    // The last component alone: a separator at the end leaves an empty name.
    const QString name = QFileInfo(path).fileName();
    // The engine takes no name that is not valid UTF-16 (it answers each search
    // with an error), and a long name could reach the bound even with a plain key.
    const bool plainSearch = name.size() <= plainSearchMaxName && QStringView(name).isValidUtf16();
    QString result = noType;
    for (qsizetype i = 0; i < m_patterns.size(); ++i) {
        const Pattern &pattern = m_patterns.at(i);
        if (plainSearch && pattern.plainText) {
            if (containsIgnoringCase(name, *pattern.plainText)) {
                result = pattern.typeName;
                break;
            }
            continue;
        }
        const QRegularExpressionMatch match = pattern.expression.match(name);
        if (match.hasMatch()) {
            result = pattern.typeName;
            break;
        }
        // A search that stopped at the bound (or on another error of the
        // matcher) ends as an invalid match.
        if (!match.isValid()) {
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
