#include "FileListSummary.h"

#include "intake/FilePaths.h"
#include "intake/IntakeNames.h"

#include <QDir>
#include <QFileInfo>

FileListSummary summarizeFileList(const QList<FileSnapshot> &rows, const ExecutableProfile *profile,
                                  const QList<bool> &missing)
{
    FileListSummary summary;
    summary.missing = int(missing.count(true));
    summary.rows = int(rows.size());
    summary.withoutCommands.reserve(rows.size());
    for (const FileSnapshot &row : rows) {
        const bool without = profile && !profileHasCommandsFor(*profile, row.typeName);
        summary.withoutCommands.append(without);
        summary.seriesRows = summary.seriesRows || row.series;
        summary.files += row.fileCount();
        if (row.include) {
            summary.includedFiles += row.fileCount();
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
    if (summary.seriesRows) {
        const QString files = summary.files == 1 ? QStringLiteral("1 file")
                                                 : QStringLiteral("%1 files").arg(summary.files);
        title += summary.includedFiles == summary.files
                     ? QStringLiteral(" (%1)").arg(files)
                     : QStringLiteral(" (%1, %2 included)").arg(files).arg(summary.includedFiles);
    }
    if (summary.includedWithoutLines > 0)
        title += QStringLiteral(", %1 without a command").arg(summary.includedWithoutLines);
    if (summary.missing > 0)
        title += QStringLiteral(", %1 missing").arg(summary.missing);
    return title;
}

QString missingFileToolTip(const QString &path)
{
    return QStringLiteral("%1 does not exist (yet); it is handed over all the same").arg(path);
}

QString missingFilesText(const QStringList &named, int count)
{
    if (count <= 0)
        return QString();
    QString text = count == 1 ? QStringLiteral("1 file does not exist (yet) and is handed over "
                                               "all the same: ")
                              : QStringLiteral("%1 files do not exist (yet) and are handed over "
                                               "all the same: ")
                                    .arg(count);
    // A line break in a name would break the message's one line.
    QStringList shown;
    for (const QString &path : named.mid(0, missingFilesNamed))
        shown.append(shownText(path));
    text += shown.join(QStringLiteral(", "));
    if (count > missingFilesNamed)
        text += QStringLiteral(" and %1 more").arg(count - missingFilesNamed);
    return text;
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

int missingFilesOf(const FileSnapshot &row, QStringList &named, int atMost,
                   FileExistence *existence)
{
    int missing = 0;
    for (int member = 0; member < row.fileCount(); ++member) {
        const QString path = row.series ? row.series->path(member) : row.filePath;
        // A series' files are all in its first one's folder.
        if (existence ? existence->exists({path, row.folderPath}) : QFileInfo::exists(path))
            continue;
        ++missing;
        if (named.size() < atMost)
            named.append(QDir::toNativeSeparators(path));
    }
    return missing;
}

RowMarks rowMarks(const QList<FileSnapshot> &rows, const ExecutableProfile *profile,
                  const QList<bool> &plainMissing)
{
    RowMarks marks;
    marks.marked.reserve(rows.size());
    marks.toolTips.reserve(rows.size());
    const QList<int> hiding = profile ? rowsWithHiddenGaps(*profile, rows) : QList<int>();
    for (int i = 0; i < rows.size(); ++i) {
        const FileSnapshot &row = rows.at(i);
        QStringList why;
        if (row.series) {
            QStringList named;
            const int missing = missingFilesOf(row, named);
            marks.missingFiles += missing;
            if (missing > 0)
                why.append(missingFilesText(named, missing));
        } else if (plainMissing.value(i)) {
            ++marks.missingFiles;
        }
        if (std::binary_search(hiding.cbegin(), hiding.cend(), i))
            why.append(hiddenGapsText(row));
        marks.marked.append(!why.isEmpty() || (!row.series && plainMissing.value(i)));
        marks.toolTips.append(why.join(u'\n'));
    }
    return marks;
}
