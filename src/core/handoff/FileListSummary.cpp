#include "FileListSummary.h"

FileListSummary summarizeFileList(const QList<FileSnapshot> &rows, const ExecutableProfile *profile)
{
    FileListSummary summary;
    summary.rows = int(rows.size());
    summary.withoutCommands.reserve(rows.size());
    for (const FileSnapshot &row : rows) {
        const bool without = profile && !profileHasCommandsFor(*profile, row.typeName);
        summary.withoutCommands.append(without);
        if (row.include) {
            ++summary.included;
            if (without)
                ++summary.includedWithoutLines;
        }
    }
    return summary;
}

QString fileListTitle(const FileListSummary &summary)
{
    QString title = QStringLiteral("Selected Files :");
    if (summary.rows == 0)
        return title;
    title += QStringLiteral(" %1, %2 included").arg(summary.rows).arg(summary.included);
    if (summary.includedWithoutLines > 0)
        title += QStringLiteral(", %1 without a command").arg(summary.includedWithoutLines);
    return title;
}

QString withoutCommandsToolTip(const QString &profileName, const QString &typeName)
{
    return QStringLiteral("Profile %1 has no command for type %2: this file adds no line")
        .arg(profileName, typeName.isEmpty() ? QStringLiteral("(none)") : typeName);
}

QString withoutCommandsMark(const ExecutableProfile *profile, const QString &typeName)
{
    if (!profile || profileHasCommandsFor(*profile, typeName))
        return QString();
    return withoutCommandsToolTip(profile->name, typeName);
}

QString rowsProgressText(int made, int total)
{
    if (made >= total)
        return QString();
    return QStringLiteral("Adding files: %1 of %2").arg(made).arg(total);
}

QString passedOverText(int folders, int notLocal)
{
    QStringList parts;
    if (folders > 0)
        parts.append(folders == 1 ? QStringLiteral("1 folder")
                                  : QStringLiteral("%1 folders").arg(folders));
    if (notLocal > 0)
        parts.append(notLocal == 1
                         ? QStringLiteral("1 item that is no local file")
                         : QStringLiteral("%1 items that are no local files").arg(notLocal));
    if (parts.isEmpty())
        return QString();
    return parts.join(QStringLiteral(" and ")) + QStringLiteral(" passed over");
}
