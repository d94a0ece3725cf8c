#include "SettingsCheck.h"

QList<SettingsIssue> checkSettings(const QByteArray &document)
{
    Q_UNUSED(document);
    return {};
}
