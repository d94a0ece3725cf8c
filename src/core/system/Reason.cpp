#include "Reason.h"

QString reasonClause(const QString &reason)
{
    QString clause = reason.trimmed();
    // An ellipsis is part of the words, not their end.
    if (clause.endsWith(QLatin1Char('.')) && !clause.endsWith(QLatin1String("..")))
        clause.chop(1);
    return clause;
}
