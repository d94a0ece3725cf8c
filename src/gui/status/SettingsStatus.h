#pragma once

#include "settings/SettingsCheck.h"

#include <QList>
#include <QToolButton>

// The status line's word on the settings: which file is in use (its name, the
// whole path in the tooltip) and how many problems its check found; a click
// lists them, each with its place, in a window of their own that stays while the
// user works on. With problems, the Tab key reaches it too.
class SettingsStatus : public QToolButton
{
public:
    SettingsStatus(const QString &settingsPath, const QList<SettingsIssue> &issues,
                   QWidget *parent);

    void showProblems();
    // A problem of the settings in this run (such as hosted mode's with the first
    // profile) rather than of the file itself: counted and listed first.
    void markFirst(const QString &problem);

private:
    void showCounts();

    QString m_path;
    QList<SettingsIssue> m_issues;
};
