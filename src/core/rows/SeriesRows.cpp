#include "SeriesRows.h"

#include "series/NaturalOrder.h"

#include <QSet>

QList<int> sortedRowOrder(const QList<FileSnapshot> &rows)
{
    QStringList paths;
    paths.reserve(rows.size());
    for (const FileSnapshot &row : rows)
        paths.append(row.filePath);
    return naturalOrder(paths);
}

QList<FileSnapshot> sortedRows(const QList<FileSnapshot> &rows)
{
    QList<FileSnapshot> sorted;
    sorted.reserve(rows.size());
    for (int index : sortedRowOrder(rows))
        sorted.append(rows.at(index));
    return sorted;
}

QList<FileSnapshot> ungroupedRows(const QList<FileSnapshot> &rows)
{
    QList<FileSnapshot> files;
    files.reserve(rows.size());
    for (const FileSnapshot &row : rows) {
        if (!row.series) {
            files.append(row);
            continue;
        }
        for (int member = 0; member < row.series->members.size(); ++member) {
            FileSnapshot file = row;
            file.series.reset();
            file.filePath = row.series->path(member);
            files.append(std::move(file));
        }
    }
    return files;
}

QString rowKind(const QString &typeName, bool include, bool dis, bool fun, bool vec, bool ten)
{
    QString kind;
    kind.reserve(typeName.size() + 5);
    for (const bool on : {include, dis, fun, vec, ten})
        kind.append(on ? u'1' : u'0');
    return kind + typeName;
}

QList<FileSnapshot> withAxesFlipped(const QList<FileSnapshot> &rows, int row)
{
    if (row < 0 || row >= rows.size() || !rows.at(row).series || !rows.at(row).series->hasParts())
        return {};
    QList<FileSnapshot> flipped = rows;
    FileSnapshot &changed = flipped[row];
    auto group = std::make_shared<const FileGroup>(withAxesFlipped(*changed.series));
    changed.filePath = group->path(0);
    changed.series = std::move(group);
    return flipped;
}

QList<FileSnapshot> groupedRows(const QList<FileSnapshot> &rows)
{
    // The series the user flipped, by their files.
    QSet<QString> flippedFiles;
    for (const FileSnapshot &row : rows) {
        if (!row.series || !row.series->axesFlipped)
            continue;
        for (int member = 0; member < row.series->members.size(); ++member)
            flippedFiles.insert(row.series->path(member));
    }
    const QList<FileSnapshot> files = ungroupedRows(rows);
    QStringList paths;
    QStringList kinds;
    paths.reserve(files.size());
    kinds.reserve(files.size());
    for (const FileSnapshot &file : files) {
        paths.append(file.filePath);
        kinds.append(rowKind(file.typeName, file.include, file.dis, file.fun, file.vec, file.ten));
    }
    QList<FileSnapshot> grouped;
    for (FileGroup &group : findNumberedSeries(paths, kinds)) {
        FileSnapshot row = files.at(group.members.first());
        if (group.isSeries()) {
            if (group.hasParts() && flippedFiles.contains(group.path(0)))
                group = withAxesFlipped(group);
            row.filePath = group.path(0);
            row.series = std::make_shared<const FileGroup>(std::move(group));
        }
        grouped.append(std::move(row));
    }
    return grouped;
}
