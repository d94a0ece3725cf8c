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
} // namespace

FileTypeDetector::FileTypeDetector(const QMap<QString, QString> &patternToType)
{
    for (auto it = patternToType.cbegin(); it != patternToType.cend(); ++it) {
        if (it.key() == anyNameWithDot || it.key() == anyName)
            continue;
        QRegularExpression expression(it.key(), QRegularExpression::CaseInsensitiveOption);
        // An invalid expression never matches; dropping it keeps the order of the rest.
        if (!expression.isValid())
            continue;
        expression.optimize();
        m_patterns.append({expression, it.value()});
    }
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
    for (const Pattern &pattern : m_patterns) {
        if (pattern.expression.match(name).hasMatch()) {
            result = pattern.typeName;
            break;
        }
    }
    if (result == noType && m_hasCatchAll)
        result = m_catchAllType;
    return result == noType ? automaticType : result;
}
