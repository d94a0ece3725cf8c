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
} // namespace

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
        m_patterns.append({it.key(), expression, it.value()});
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
    QString result = noType;
    for (qsizetype i = 0; i < m_patterns.size(); ++i) {
        const QRegularExpressionMatch match = m_patterns.at(i).expression.match(name);
        if (match.hasMatch()) {
            result = m_patterns.at(i).typeName;
            break;
        }
        // A search that stopped at the bound (or on another error of the
        // matcher) ends as an invalid match.
        if (!match.isValid())
            m_overBound[i] = true;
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

QString slowPatternsReport(const QStringList &expressions)
{
    return QStringLiteral("These file-name patterns of the settings take too long to match "
                          "some names, so they were taken as not matching them:\n\n") +
           expressions.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nCheck the types of the files listed, and simplify the "
                          "patterns (fewer \"*\" in a row).");
}
