#include "ProfileLabel.h"

#include <QRegularExpression>

QString profileLabel(int index, const QString &name)
{
    return QStringLiteral("%1.%2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(name);
}

int profileRowOfLabel(const QString &label)
{
    return label.section(QLatin1Char('.'), 0, 0).toInt() - 1;
}

QStringList profileLabels(const QList<ExecutableProfile> &profiles)
{
    QStringList labels;
    labels.reserve(profiles.size());
    for (int i = 0; i < profiles.size(); ++i)
        labels.append(profileLabel(i, profiles.at(i).name));
    return labels;
}

int profileIndex(const QList<ExecutableProfile> &profiles, const QString &wanted)
{
    if (wanted.isNull())
        return profiles.isEmpty() ? -1 : 0;
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).name == wanted)
            return i;
    }
    const QStringList labels = profileLabels(profiles);
    if (const qsizetype label = labels.indexOf(wanted); label >= 0)
        return int(label);
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    if (!digits.match(wanted).hasMatch())
        return -1;
    bool ok = false;
    const int number = wanted.toInt(&ok);
    return ok && number >= 1 && number <= profiles.size() ? number - 1 : -1;
}

QString profileList(const QList<ExecutableProfile> &profiles)
{
    QStringList labels = profileLabels(profiles);
    for (QString &label : labels)
        label = QLatin1Char('"') + label + QLatin1Char('"');
    return labels.isEmpty()
               ? QStringLiteral("it declares none")
               : QStringLiteral("its profiles are ") + labels.join(QStringLiteral(", "));
}
