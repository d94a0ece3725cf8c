#include "ActionTable.h"

const QList<WindowAction> &windowActions()
{
    static const QList<WindowAction> actions{
        {QString(), QString(), QStringLiteral("Enter"),
         QStringLiteral("OK, wherever the focus is; on a focused button, that button"),
         WindowAction::Window},
        {QString(), QString(), QStringLiteral("Escape"), QStringLiteral("Cancel"),
         WindowAction::Window},
        {QStringLiteral("actionAddFiles"), QStringLiteral("Add Files..."), QStringLiteral("Ctrl+O"),
         QStringLiteral("add files through a file dialog"), WindowAction::FileList},
        {QStringLiteral("actionIncludeAllRows"), QStringLiteral("Include All Rows"),
         QStringLiteral("Ctrl+A"), QStringLiteral("include every row"), WindowAction::FileList},
        {QStringLiteral("actionExcludeAllRows"), QStringLiteral("Exclude All Rows"),
         QStringLiteral("Ctrl+Shift+A"), QStringLiteral("exclude every row"),
         WindowAction::FileList},
        {QStringLiteral("actionRemoveExcludedRows"), QStringLiteral("Remove Excluded Rows"),
         QStringLiteral("Ctrl+Del"), QStringLiteral("remove the excluded rows"),
         WindowAction::FileList},
        {QStringLiteral("actionClearList"), QStringLiteral("Clear List"),
         QStringLiteral("Ctrl+Shift+Del"), QStringLiteral("clear the list"),
         WindowAction::FileList},
        {QStringLiteral("actionAddFolder"), QStringLiteral("Add Folder..."),
         QStringLiteral("Ctrl+Shift+O"),
         QStringLiteral("add the files of a folder that a declared type claims"),
         WindowAction::FileList},
        {QStringLiteral("actionSortByName"), QStringLiteral("Sort by Name"),
         QStringLiteral("Ctrl+Shift+N"), QStringLiteral("sort the rows by name"),
         WindowAction::FileList},
        {QStringLiteral("actionMoveRowUp"), QStringLiteral("Move Row Up"), QStringLiteral("Alt+Up"),
         QStringLiteral("move the current row up"), WindowAction::FileList},
        {QStringLiteral("actionMoveRowDown"), QStringLiteral("Move Row Down"),
         QStringLiteral("Alt+Down"), QStringLiteral("move the current row down"),
         WindowAction::FileList},
        {QStringLiteral("actionGroupSeries"), QStringLiteral("Group Series"),
         QStringLiteral("Ctrl+G"), QStringLiteral("group numbered series, and remember it"),
         WindowAction::FileList},
        {QStringLiteral("actionUngroupSeries"), QStringLiteral("Ungroup Series"),
         QStringLiteral("Ctrl+Shift+G"), QStringLiteral("ungroup them"), WindowAction::FileList},
        {QStringLiteral("actionFlipStepsAndParts"), QStringLiteral("Flip Steps and Parts"),
         QStringLiteral("Ctrl+Shift+F"),
         QStringLiteral("swap the steps and parts of the series row (mesh.dt#_r#.vtu)"),
         WindowAction::FileList},
        {QStringLiteral("actionSaveBatch"), QStringLiteral("Save Batch..."),
         QStringLiteral("Ctrl+S"),
         QStringLiteral("save the list as a batch file, series by their pattern"),
         WindowAction::FileList},
        {QStringLiteral("actionOpenBatch"), QStringLiteral("Open Batch..."), QString(),
         QStringLiteral("open a batch file, series with the files there are now"),
         WindowAction::FileList},
        {QStringLiteral("actionRecentBatches"), QStringLiteral("Recent Batches"), QString(),
         QStringLiteral("the last ten batches saved or opened"), WindowAction::FileList},
        {QStringLiteral("actionPreview"), QStringLiteral("Preview..."), QStringLiteral("Ctrl+P"),
         QStringLiteral("preview what OK would do, without doing it"), WindowAction::AcceptButton},
    };
    return actions;
}

QString windowKeysText()
{
    QString text;
    for (const WindowAction &action : windowActions()) {
        // Menu entries without keys are the menu's to show.
        if (action.keys.isEmpty())
            continue;
        text += QStringLiteral("  ") + action.keys.leftJustified(18) + QLatin1Char(' ') +
                action.help + QLatin1Char('\n');
    }
    return text;
}
