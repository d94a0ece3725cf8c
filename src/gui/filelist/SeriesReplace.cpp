#include "filelist/SeriesReplace.h"

#include "dialogs/Questions.h"
#include "series/NumberedSeries.h"

#include <QFileInfo>

QString browseDialogCaption(const FileGroup *series)
{
    if (!series)
        return QStringLiteral("Select File to Open..");
    return QStringLiteral("Select File to Replace the %1 Files of %2..")
        .arg(QString::number(series->members.size()), groupPatternName(*series));
}

QString seriesReplaceQuestion(const FileGroup &series, const QString &chosen)
{
    return QStringLiteral("Replace the %1 files of %2 with %3?")
        .arg(QString::number(series.members.size()), groupPatternName(series),
             QFileInfo(chosen).fileName());
}

SeriesReplaceAnswer askBeforeReplacingSeries(QWidget *parent, const FileGroup *series,
                                             const QString &chosen)
{
    if (!series)
        return SeriesReplaceAnswer::Replace;
    switch (Seam<Questions>::current().ask(
        parent, QStringLiteral("Replace Series"), seriesReplaceQuestion(*series, chosen),
        {QStringLiteral("Replace"), QStringLiteral("Add as a New Row"),
         QStringLiteral("Cancel")})) {
    case 0:
        return SeriesReplaceAnswer::Replace;
    case 1:
        return SeriesReplaceAnswer::Add;
    default:
        return SeriesReplaceAnswer::Cancel;
    }
}
