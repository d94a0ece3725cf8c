#include "ProfileLabel.h"

QString profileLabel(int index, const QString &name)
{
    return QStringLiteral("%1.%2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(name);
}

int profileRowOfLabel(const QString &label)
{
    return label.section(QLatin1Char('.'), 0, 0).toInt() - 1;
}
