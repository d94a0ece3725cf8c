#include "filelist/ListEdits.h"

#include "batch/SettleRule.h"
#include "dialogs/Dialogs.h"
#include "filelist/BatchActions.h"
#include "filelist/ContextRow.h"
#include "filelist/FileGrid.h"
#include "filelist/FileList.h"
#include "filelist/FileListKeys.h"
#include "filelist/SeriesReplace.h"
#include "intake/FileIntake.h"
#include "intake/FolderWalk.h"
#include "rows/SeriesRows.h"
#include "settings/FileTypeDetector.h"
#include "window/WindowPlace.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QMainWindow>

#include <numeric>

namespace {
// How long the status line says what a folder gave.
constexpr int folderReportShownMs = 15000;
} // namespace

ListEdits::ListEdits(FileList *list, const Context &context, QMainWindow *window)
    : QObject(window), m_list(list), m_context(context), m_window(window)
{
    setObjectName(QStringLiteral("listEdits"));
    m_list->setMoveRow([this](int step) { moveCurrentRow(step); });
    m_list->setGrouping(
        WindowStateStore(windowStateFile(m_context.sessionDir), QString()).grouping());
    m_list->setSettleSeconds(settleSecondsOf(windowStateFile(m_context.sessionDir)));
    // The row a context menu item acts on.
    auto *area = window->findChild<QWidget *>(QStringLiteral("MF_QSA_FileList"));
    auto *grid = window->findChild<QGridLayout *>(QStringLiteral("MF_QGL_FileList"));
    if (area && grid)
        m_contextRow = new ContextRow(area, grid);
}

void ListEdits::saveBatch()
{
    if (m_batches)
        m_batches->saveBatch();
}

void ListEdits::openBatch()
{
    if (m_batches)
        m_batches->openBatch();
}

void ListEdits::setShowDropPage(std::function<void()> showDropPage)
{
    m_showDropPage = std::move(showDropPage);
}

void ListEdits::browse(int gridRow)
{
    // The buttons are mapped to the grid rows, which show the rows in view.
    const int index = m_list->rowOfGridRow(gridRow);
    if (index < 1 || index > m_list->fileCount() + 1)
        return;
    const bool placeholder = index > m_list->fileCount();
    const FileDialogStart start = fileDialogStart(
        placeholder ? m_context.lastDir : m_list->folderOf(index - 1), m_context.fileDialogFilters,
        placeholder ? -1 : m_list->typeIndexOf(index - 1));
    const FileGroup *series = placeholder ? nullptr : m_list->seriesOf(index - 1);
    const OpenFileRequest request{m_window, browseDialogCaption(series), start.directory,
                                  start.filter, start.selectedFilter};
    if (placeholder) {
        // Several files at once, added in the dialog's order as a drop adds them.
        m_list->appendFiles(Seam<FileDialogs>::current().getOpenFileNames(request));
        return;
    }
    const QString chosen = Seam<FileDialogs>::current().getOpenFileName(request);
    if (chosen.isEmpty())
        return;
    switch (askBeforeReplacingSeries(m_window, series, chosen)) {
    case SeriesReplaceAnswer::Replace:
        m_list->replaceFile(index, chosen);
        break;
    case SeriesReplaceAnswer::Add:
        m_list->appendFiles({chosen});
        break;
    case SeriesReplaceAnswer::Cancel:
        break;
    }
}

void ListEdits::addFiles()
{
    const FileDialogStart start =
        fileDialogStart(m_context.lastDir, m_context.fileDialogFilters, -1);
    const QStringList chosen = Seam<FileDialogs>::current().getOpenFileNames(
        {m_window, QStringLiteral("Select Files to Add.."), start.directory, start.filter,
         start.selectedFilter});
    if (!chosen.isEmpty())
        m_list->appendFiles(chosen);
}

void ListEdits::addFolder()
{
    const QString folder = Seam<FileDialogs>::current().getExistingDirectory(
        {m_window, QStringLiteral("Select Folder to Add.."),
         folderDialogFolder(m_lastAddedFolder, m_context.lastDir), QString(), QString()});
    if (!folder.isEmpty())
        addFolderFiles({folder});
}

// The files of the folders that a declared type claims come in; the status line
// says how many, how many no type claimed, and what was passed over.
void ListEdits::addFolderFiles(const QStringList &folders)
{
    m_lastAddedFolder = folders.value(folders.size() - 1);
    const FolderFiles found = walkFolders(
        folders,
        [this](const QString &name) {
            return typeClaims(m_context.detector, m_context.fileTypeNames, name);
        },
        QDir::currentPath());
    if (!found.claimed.isEmpty())
        m_list->appendFiles(found.claimed);
    // A pattern too slow for a name is told after the walk too.
    m_list->scheduleRefresh();
    m_list->showWhenMade(folderFilesReport(found), folderReportShownMs);
}

// Through the header's switch, which chkCol00 follows; once more when it
// shows so already, as rows may differ from it.
void ListEdits::includeAllRows()
{
    if (QCheckBox *header = m_list->headerInclude(); header && !header->isChecked())
        header->setChecked(true);
    else if (header)
        emit header->toggled(true);
}

void ListEdits::excludeAllRows()
{
    if (QCheckBox *header = m_list->headerInclude(); header && header->isChecked())
        header->setChecked(false);
    else if (header)
        emit header->toggled(false);
}

void ListEdits::removeExcludedRows()
{
    QList<int> kept;
    for (int i = 0; i < m_list->fileCount(); ++i) {
        if (m_list->isIncluded(i))
            kept.append(i);
    }
    if (kept.size() != m_list->fileCount())
        m_list->keepRows(kept);
}

void ListEdits::clearList()
{
    m_list->keepRows({}, false);
    // Back to where a list starts: nothing in it, the drop page showing.
    if (m_showDropPage)
        m_showDropPage();
}

// Natural order of the rows' paths, by name first; the placeholder row stays last.
void ListEdits::sortByName()
{
    const QList<int> order = sortedRowOrder(m_list->rows());
    bool unchanged = true;
    for (int i = 0; i < order.size() && unchanged; ++i)
        unchanged = order.at(i) == i;
    if (!unchanged)
        m_list->keepRows(order);
}

// The row the keyboard is on trades places with its neighbour, and keeps the
// focus; the placeholder row stays last.
void ListEdits::moveCurrentRow(int step)
{
    const int from = m_list->currentFile();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_list->fileCount())
        return;
    QList<int> order(m_list->fileCount());
    std::iota(order.begin(), order.end(), 0);
    std::swap(order[from], order[to]);
    const int column = m_list->focusedColumn(from, NameColumn);
    m_list->keepRows(order);
    m_list->focusFile(to, column);
}

void ListEdits::setGrouping(bool on)
{
    m_list->setGrouping(on);
    tellNotRemembered(
        m_window,
        WindowStateStore(windowStateFile(m_context.sessionDir), QString()).rememberGrouping(on));
}

void ListEdits::groupSeries()
{
    setGrouping(true);
    m_list->regroup();
}

void ListEdits::flipStepsAndParts()
{
    const int row = m_contextRow ? m_contextRow->take() : -1;
    const int file = row > 0 ? m_list->rowOfGridRow(row) - 1 : m_list->currentFile();
    const QList<FileSnapshot> flipped = withAxesFlipped(m_list->rows(), file);
    if (!flipped.isEmpty())
        m_list->replaceRows(flipped);
}

void ListEdits::ungroupSeries()
{
    setGrouping(false);
    if (m_list->hasSeries())
        m_list->replaceRows(ungroupedRows(m_list->rows()));
}
