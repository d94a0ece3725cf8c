#include "SettingsCheck.h"

#include "settings/CheckWalk.h"
#include "xml/XmlTree.h"

QList<SettingsIssue> checkSettings(const XmlTree &xml)
{
    return CheckWalk(xml).run();
}

QList<SettingsIssue> checkSettings(const QByteArray &document)
{
    return checkSettings(XmlTree::parse(document));
}

QString settingsIssueLine(const QString &path, const SettingsIssue &issue)
{
    return issue.line > 0
               ? QStringLiteral("%1:%2: %3").arg(path, QString::number(issue.line), issue.text)
               : QStringLiteral("%1: %2").arg(path, issue.text);
}
