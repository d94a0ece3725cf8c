#include "ProfileLabel.h"

#include <QRegularExpression>
#include <QStringList>

QString profileLabel(int index, const QString &name)
{
    return QStringLiteral("%1.%2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(name);
}

int profileRowOfLabel(const QString &label)
{
    return label.section(QLatin1Char('.'), 0, 0).toInt() - 1;
}

int profileIndexOf(const QStringList &names, const QString &wanted)
{
    if (wanted.isNull())
        return names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) == wanted)
            return i;
    }
    for (int i = 0; i < names.size(); ++i) {
        if (profileLabel(i, names.at(i)) == wanted)
            return i;
    }
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    if (!digits.match(wanted).hasMatch())
        return -1;
    bool ok = false;
    const int number = wanted.toInt(&ok);
    return ok && number >= 1 && number <= names.size() ? number - 1 : -1;
}
