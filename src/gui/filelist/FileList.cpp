#include "filelist/FileList.h"

#include "batch/SettleRule.h"
#include "dialogs/Dialogs.h"
#include "filelist/FileListKeys.h"
#include "filelist/FileNameButton.h"
#include "filelist/RowsScrollArea.h"
#include "filelist/ShownRows.h"
#include "handoff/FileListSummary.h"
#include "intake/FilePaths.h"
#include "recent/SelectorBoxes.h"
#include "rows/SeriesRows.h"
#include "series/NumberedSeries.h"
#include "settings/ExecutableProfile.h"
#include "settings/FileTypeDetector.h"
#include "window/WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QSignalMapper>
#include <QStatusBar>

#include <algorithm>

namespace {
// How long the status line says which step grouping held back.
constexpr int heldBackShownMs = 15000;
} // namespace

FileList::FileList(const Lent &lent, QMainWindow *window, QGridLayout *grid, QWidget *rows,
                   RowsScrollArea *area, QGroupBox *box)
    : QObject(window), m_files(lent.files), m_nextFileRow(lent.nextFileRow),
      m_hasPlaceholderRow(lent.hasPlaceholderRow), m_browseMapper(lent.browseMapper),
      m_lastDir(lent.lastDir), m_typeNames(lent.fileTypeNames), m_window(window), m_grid(grid),
      m_rows(rows), m_area(area), m_box(box)
{
    setObjectName(QStringLiteral("fileList"));
    m_shown = new ShownRows(area, static_cast<RowsSpace *>(area->widget()), rows, this);
    connect(m_shown, &ShownRows::changed, this, &FileList::rebind);
    // A screenful of rows, one text line each at most.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_rowsAtOnce = qMax(m_rowsAtOnce, screen->availableGeometry().height() /
                                              qMax(1, window->fontMetrics().height()));
}

FileList::~FileList()
{
    // The keyboard does not watch rows being deleted.
    delete m_keys;
}

void FileList::setShowList(std::function<void()> showList)
{
    m_showList = std::move(showList);
}

void FileList::setWorkingProfile(std::function<const ExecutableProfile *()> workingProfile)
{
    m_workingProfile = std::move(workingProfile);
}

void FileList::buildHeader(QObject *receiver)
{
    connect(m_browseMapper, SIGNAL(mappedInt(int)), receiver, SLOT(browseFile(int)));
    // The switches are set before they are connected, so no slot runs.
    const FileGridHeader header = addFileGridHeader(m_grid, m_rows, m_nextFileRow);
    connect(header.include, SIGNAL(toggled(bool)), receiver, SLOT(chkCol00(bool)));
    connect(header.categories[0], SIGNAL(toggled(bool)), receiver, SLOT(chkCol03(bool)));
    connect(header.categories[1], SIGNAL(toggled(bool)), receiver, SLOT(chkCol04(bool)));
    connect(header.categories[2], SIGNAL(toggled(bool)), receiver, SLOT(chkCol05(bool)));
    connect(header.categories[3], SIGNAL(toggled(bool)), receiver, SLOT(chkCol06(bool)));
    connect(this, SIGNAL(includeClicked()), receiver, SLOT(skipActivated()));
    ++m_nextFileRow;
    // Every row is as tall as the others: where a row stands follows from its number.
    m_rowSizes = measureFileGridRow(m_rows, m_typeNames);
    const int spacing = m_grid->verticalSpacing();
    m_shown->setHeights(header.height + spacing, m_rowSizes.rowHeight + spacing);
    m_area->setRowHeight(m_rowSizes.rowHeight + spacing);
}

void FileList::setUpKeys(QWidget *before, QWidget *after)
{
    m_keys = new FileListKeys(m_grid, before, after, this);
    FileListKeys::RowView view;
    view.count = [this] { return 1 + listRowCount(); };
    view.first = [this] { return m_shown->first(); };
    view.shown = [this] { return int(m_pool.size()); };
    view.show = [this](int row) { scrollToRow(row - 1); };
    view.perView = [this] { return m_shown->rowsPerView(); };
    // Counted from the header's 0, as the keys count.
    view.firstInView = [this] { return m_shown->firstInView() + 1; };
    view.lastInView = [this] { return m_shown->lastInView() + 1; };
    m_keys->setRowView(std::move(view));
    m_keys->setMoveRow([this](int step) {
        if (m_moveRow)
            m_moveRow(step);
    });
    for (int row = 0; row <= m_pool.size(); ++row)
        m_keys->watchRow(row);
}

void FileList::addFileRow(const QString &path)
{
    if (path == browseItem) {
        m_hasPlaceholderRow = true;
        m_placeholderState = FileRowState();
    } else {
        FileRowState row;
        // A type that no entry declares: the box shows its first item.
        row.typeIndex =
            newRowTypeIndex(m_typeNames, m_detector ? m_detector->detect(path) : QString());
        appendRow(QFileInfo(path), nullptr, row);
        // The file takes the placeholder row's place; it comes back when asked.
        m_hasPlaceholderRow = false;
        if (m_grouping)
            scheduleRegroup();
    }
    m_rowsAddedSinceRefresh = true;
    // The counts and the title take in every row at once.
    scheduleRefresh();
    // What fills the first screen shows at once; past it, the list's height
    // follows once per batch.
    if (listRowCount() <= m_rowsAtOnce)
        rowsChanged();
    else
        scheduleRowsChanged();
}

// A file row after the others, with its file (a series row: its first file).
void FileList::appendRow(const QFileInfo &file, const std::shared_ptr<const FileGroup> &series,
                         const FileRowState &state)
{
    m_files.append(file);
    m_series.append(series);
    m_states.append(state);
    // Taken from a clean absolute path as it is: set for every file of a batch.
    const FilePaths paths = absoluteFilePaths(file);
    m_lastDir = paths.folder;
    // Looked at as it comes in, each folder once for a run of its files; a
    // series row's files are looked at when it is counted (see rowMarks).
    m_missing.append(!series && !m_existence.exists(paths));
}

void FileList::appendFiles(const QStringList &paths)
{
    if (paths.isEmpty() && m_hasPlaceholderRow)
        return;
    if (m_showList)
        m_showList();
    m_files.reserve(m_files.size() + paths.size());
    m_missing.reserve(m_missing.size() + paths.size());
    m_series.reserve(m_series.size() + paths.size());
    m_states.reserve(m_states.size() + paths.size());
    for (const QString &path : paths) {
        FileRowState row;
        row.typeIndex =
            newRowTypeIndex(m_typeNames, m_detector ? m_detector->detect(path) : QString());
        appendRow(QFileInfo(path), nullptr, row);
    }
    // The placeholder row comes anew after the files.
    m_hasPlaceholderRow = true;
    m_placeholderState = FileRowState();
    if (m_grouping && !paths.isEmpty())
        scheduleRegroup();
    m_rowsAddedSinceRefresh = true;
    scheduleRefresh();
    rowsChanged();
}

void FileList::replaceFile(int index, const QString &chosen)
{
    if (index < 1 || index > m_files.size())
        return;
    const QFileInfo file(chosen);
    m_files[index - 1] = file;
    // A series row replaced by one file is a row of that file.
    m_series[index - 1] = nullptr;
    m_missing[index - 1] = !m_existence.exists(absoluteFilePaths(file));
    m_states[index - 1].typeIndex =
        replacedRowTypeIndex(m_typeNames, m_detector ? m_detector->detect(chosen) : QString());
    if (index - 1 < m_marks.marked.size()) {
        m_marks.marked[index - 1] = false;
        m_marks.toolTips[index - 1].clear();
    }
    rebind();
    scheduleRefresh();
}

// The rows are numbered anew from 1, as if added in the order kept; the
// placeholder row stays last unless told otherwise. The row the keyboard is on
// keeps its number.
void FileList::keepRows(const QList<int> &kept, bool keepPlaceholder)
{
    QList<QFileInfo> keptFiles;
    QList<std::shared_ptr<const FileGroup>> keptSeries;
    QList<FileRowState> keptStates;
    QList<bool> keptMissing;
    RowMarks keptMarks;
    keptFiles.reserve(kept.size());
    keptSeries.reserve(kept.size());
    keptStates.reserve(kept.size());
    const bool marked = m_marks.marked.size() == m_files.size();
    for (int index : kept) {
        keptFiles.append(m_files.at(index));
        keptSeries.append(m_series.at(index));
        keptStates.append(m_states.at(index));
        keptMissing.append(m_missing.at(index));
        if (marked) {
            keptMarks.marked.append(m_marks.marked.at(index));
            keptMarks.toolTips.append(m_marks.toolTips.at(index));
        }
    }
    m_rowsRemovedSinceRefresh = m_rowsRemovedSinceRefresh || kept.size() < m_files.size();
    m_files = std::move(keptFiles);
    m_series = std::move(keptSeries);
    m_states = std::move(keptStates);
    m_missing = std::move(keptMissing);
    m_marks = std::move(keptMarks);
    m_hasPlaceholderRow = m_hasPlaceholderRow && keepPlaceholder;
    rowsChanged();
    scheduleRefresh();
}

void FileList::replaceRows(const QList<FileSnapshot> &rows)
{
    m_rowsRemovedSinceRefresh = m_rowsRemovedSinceRefresh || rows.size() < m_files.size();
    m_files.clear();
    m_series.clear();
    m_states.clear();
    m_missing.clear();
    m_marks = RowMarks();
    m_files.reserve(rows.size());
    m_series.reserve(rows.size());
    m_states.reserve(rows.size());
    for (const FileSnapshot &snapshot : rows) {
        FileRowState row;
        row.typeIndex = int(m_typeNames.indexOf(snapshot.typeName));
        row.include = snapshot.include;
        row.switches[0] = snapshot.dis;
        row.switches[1] = snapshot.fun;
        row.switches[2] = snapshot.vec;
        row.switches[3] = snapshot.ten;
        appendRow(QFileInfo(snapshot.filePath), snapshot.series, row);
    }
    m_hasPlaceholderRow = true;
    m_placeholderState = FileRowState();
    m_rowsAddedSinceRefresh = true;
    rowsChanged();
    scheduleRefresh();
}

void FileList::setColumn(int column, bool state)
{
    const auto set = [column, state](FileRowState &row) {
        if (column == IncludeColumn)
            row.include = state;
        else if (column >= DisColumn && column <= TenColumn)
            row.switches[column - DisColumn] = state;
    };
    // The placeholder row's switches too, as the rows above it.
    set(m_placeholderState);
    for (FileRowState &row : m_states)
        set(row);
    for (int p = 0; p < m_pool.size(); ++p)
        bind(p, false);
}

void FileList::enableRowsByInclude()
{
    for (int p = 0; p < m_pool.size(); ++p)
        bind(p, false);
    scheduleRefresh();
}

QList<FileSnapshot> FileList::rows() const
{
    QList<FileSnapshot> snapshots;
    snapshots.reserve(m_files.size());
    for (int i = 0; i < m_files.size(); ++i) {
        FileSnapshot snapshot = fileRowSnapshot(m_states.at(i), m_typeNames, &m_files.at(i));
        snapshot.series = m_series.at(i);
        snapshots.append(std::move(snapshot));
    }
    return snapshots;
}

QCheckBox *FileList::headerInclude() const
{
    return qobject_cast<QCheckBox *>(fileGridWidget(m_grid, 0, IncludeColumn));
}

const FileGroup *FileList::seriesOf(int file) const
{
    return m_series.value(file).get();
}

bool FileList::hasSeries() const
{
    return std::any_of(m_series.cbegin(), m_series.cend(),
                       [](const auto &series) { return bool(series); });
}

int FileList::rowOfGridRow(int gridRow) const
{
    if (gridRow < 1 || gridRow > m_pool.size())
        return -1;
    return m_shown->first() + gridRow;
}

int FileList::currentFile() const
{
    const int file = m_keys->currentRow() - 1; // below the header
    return file >= 0 && file < m_files.size() ? file : -1;
}

void FileList::scrollToRow(int row)
{
    if (row < 0 || row >= listRowCount())
        return;
    // Rows added a moment ago are in the list's height first.
    if (m_rowsChangedPending)
        rowsChanged();
    m_shown->ensureVisible(row);
}

void FileList::focusFile(int file, int column)
{
    scrollToRow(file);
    const int gridRow = file - m_shown->first() + 1;
    if (gridRow < 1 || gridRow > m_pool.size())
        return;
    m_keys->makeRowCurrent(file + 1);
    if (QWidget *widget = fileGridWidget(m_grid, gridRow, column))
        widget->setFocus(Qt::OtherFocusReason);
}

int FileList::focusedColumn(int file, int fallback) const
{
    const QWidget *focus = QApplication::focusWidget();
    const int gridRow = file - m_shown->first() + 1;
    for (int c = 0; focus && gridRow >= 1 && gridRow <= m_pool.size() && c < FileColumnCount; ++c) {
        if (fileGridWidget(m_grid, gridRow, c) == focus)
            return c;
    }
    return fallback;
}

// The list's height and the rows shown follow the rows there are.
void FileList::rowsChanged()
{
    m_rowsChangedPending = false;
    const int first = m_shown->first();
    const int count = m_shown->count();
    m_shown->setRowCount(listRowCount());
    // Rows shown anew were set already, as ShownRows told of them.
    if (first == m_shown->first() && count == m_shown->count())
        rebind();
}

void FileList::scheduleRowsChanged()
{
    if (m_rowsChangedPending)
        return;
    m_rowsChangedPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_rowsChangedPending)
                rowsChanged();
        },
        Qt::QueuedConnection);
}

// The widgets show the rows ShownRows asks for: as many as it shows, each set
// from the row it stands for.
void FileList::rebind()
{
    if (m_keys)
        m_keys->beginRebind();
    const int wanted = qMin(m_shown->count(), listRowCount() - m_shown->first());
    if (wanted != m_pool.size()) {
        const RowBatch batch(m_rows);
        while (m_pool.size() < wanted)
            addPoolRow();
        while (m_pool.size() > wanted)
            removePoolRow();
    }
    for (int p = 0; p < m_pool.size(); ++p)
        bind(p, true);
    const int placeholderShown = m_hasPlaceholderRow && !m_pool.isEmpty() &&
                                 m_shown->first() + m_pool.size() > m_files.size();
    m_nextFileRow = 1 + int(m_pool.size()) - placeholderShown;
    if (m_keys)
        m_keys->endRebind();
}

// One more row of widgets, after the others.
void FileList::addPoolRow()
{
    const int p = int(m_pool.size());
    const int gridRow = p + 1;
    removeLastFileGridItem(m_grid); // the spacer
    const FileGridRow row = addFileGridRow(m_grid, m_rows, gridRow, m_typeNames, m_rowSizes);
    m_pool.append(row);

    // By member, not by signature: the signatures would be parsed for every row.
    connect(row.button, &QPushButton::clicked, m_browseMapper, qOverload<>(&QSignalMapper::map));
    m_browseMapper->setMapping(row.button, gridRow);
    connect(row.include, &QCheckBox::clicked, this, &FileList::includeClicked);
    connect(row.include, &QCheckBox::toggled, this, [this, p](bool on) {
        if (FileRowState *state = boundState(p))
            state->include = on;
    });
    connect(row.type, &QComboBox::currentIndexChanged, this, [this, p](int index) {
        if (FileRowState *state = boundState(p)) {
            state->typeIndex = index;
            bind(p, false);
            scheduleRefresh();
        }
    });
    for (int category = 0; category < 4; ++category) {
        auto *box = static_cast<QCheckBox *>(row.cells[DisColumn + category]);
        connect(box, &QCheckBox::toggled, this, [this, p, category](bool on) {
            if (FileRowState *state = boundState(p))
                state->switches[category] = on;
        });
    }
    if (m_keys)
        m_keys->watchRow(gridRow);
}

// The last row of widgets goes.
void FileList::removePoolRow()
{
    const FileGridRow row = m_pool.takeLast();
    m_browseMapper->removeMappings(row.button);
    QObject::disconnect(row.button, nullptr, m_browseMapper, nullptr);
    removeLastFileGridItem(m_grid); // the spacer
    for (int column = 0; column < FileColumnCount; ++column)
        removeLastFileGridItem(m_grid);
    m_grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Expanding),
                    int(m_pool.size()) + 1, 0, 1, 1, Qt::AlignCenter);
}

// What a row of widgets stands for, when it is a file row the user may change.
FileRowState *FileList::boundState(int poolRow)
{
    if (m_binding)
        return nullptr;
    const int row = m_shown->first() + poolRow;
    if (row == m_states.size() && m_hasPlaceholderRow)
        return &m_placeholderState;
    return row >= 0 && row < m_states.size() ? &m_states[row] : nullptr;
}

// Sets a row of widgets from the row it shows: everything, or (not full) only
// its switches and whether it is enabled.
void FileList::bind(int poolRow, bool full)
{
    const FileGridRow &widgets = m_pool.at(poolRow);
    const int row = m_shown->first() + poolRow;
    const bool placeholder = row >= m_files.size();
    const FileRowState &state = placeholder ? m_placeholderState : m_states.at(row);
    m_binding = true;
    widgets.include->setChecked(state.include);
    for (int category = 0; category < 4; ++category)
        static_cast<QCheckBox *>(widgets.cells[DisColumn + category])
            ->setChecked(state.switches[category]);
    for (int column = 1; column < FileColumnCount; ++column)
        widgets.cells[column]->setEnabled(state.include);
    if (full) {
        auto *name = static_cast<FileNameButton *>(widgets.button);
        if (placeholder) {
            showFileGridName(name, browseItem, tr("Pick more files to add"));
            widgets.type->setCurrentIndex(int(m_typeNames.size()) - 1);
            markFileGridType(widgets.type, false, QString());
            name->setMissing(false);
            name->setMark(QString());
        } else {
            const QFileInfo &file = m_files.at(row);
            if (const std::shared_ptr<const FileGroup> &series = m_series.at(row))
                showFileGridName(name, groupRowText(*series),
                                 QDir::toNativeSeparators(groupToolTip(*series)));
            else
                showFileGridName(name, file.fileName(),
                                 QDir::toNativeSeparators(file.absoluteFilePath()));
            widgets.type->setCurrentIndex(state.typeIndex);
            const QString without =
                withoutCommandsMark(m_workingProfile ? m_workingProfile() : nullptr,
                                    m_typeNames.value(state.typeIndex));
            markFileGridType(widgets.type, !without.isEmpty(), without);
            // A file of its own keeps the plain missing mark; a series says what.
            const QString mark = m_marks.toolTips.value(row);
            name->setMissing(m_marks.marked.value(row) && mark.isEmpty());
            name->setMark(mark);
        }
    }
    m_binding = false;
}

// Files that came in while grouping is on join series after the batch.
void FileList::scheduleRegroup()
{
    if (m_regroupPending)
        return;
    m_regroupPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_regroupPending = false;
            if (m_grouping)
                regroup();
            else
                showPendingMessage();
        },
        Qt::QueuedConnection);
}

void FileList::regroup()
{
    const QList<FileSnapshot> current = rows();
    // A running simulation may still be writing a series' newest step.
    const SettledRows grouped = settledRows(groupedRows(current), m_settleSeconds,
                                            QDateTime::currentDateTime(), HeldBack::Excluded);
    // Nothing new to group: the rows, their widgets and the focus stay.
    if (grouped.rows.size() != current.size() || !grouped.told.isEmpty())
        replaceRows(grouped.rows);
    if (!grouped.told.isEmpty())
        showWhenMade(grouped.told.join(QStringLiteral("; ")), heldBackShownMs);
    showPendingMessage();
}

void FileList::showWhenMade(const QString &text, int timeoutMs)
{
    m_pendingMessage = text;
    m_pendingTimeoutMs = timeoutMs;
    QMetaObject::invokeMethod(this, &FileList::showPendingMessage, Qt::QueuedConnection);
}

// Once no regrouping is to come.
void FileList::showPendingMessage()
{
    if (m_pendingMessage.isEmpty() || m_regroupPending)
        return;
    m_window->statusBar()->showMessage(m_pendingMessage, m_pendingTimeoutMs);
    m_pendingMessage.clear();
}

void FileList::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &FileList::refresh, Qt::QueuedConnection);
}

void FileList::refresh()
{
    m_refreshPending = false;
    // A pattern that backtracks without end is cut short and matches nothing; the
    // user hears of it once, after the batch of rows that met it.
    if (m_detector && m_detector->overBoundNews()) {
        ::showWarning(m_window, QStringLiteral("File Type Pattern Too Slow"),
                      slowPatternsReport(m_detector->patternsOverBound()));
    }
    const ExecutableProfile *profile = m_workingProfile ? m_workingProfile() : nullptr;
    QList<FileSnapshot> rows;
    rows.reserve(m_files.size());
    // A file named that does not exist is marked and counted, not refused: the
    // program may make it. Each is looked at once, when it comes in.
    QList<bool> missing;
    missing.reserve(m_files.size());
    for (int i = 0; i < m_files.size(); ++i) {
        rows.append(fileRowSnapshot(m_states.at(i), m_typeNames, nullptr));
        rows.last().series = m_series.at(i);
        missing.append(m_missing.at(i));
    }
    // A folder made since is looked at again for the next files that come in.
    m_existence = FileExistence();
    // Missing files of series rows count too, and a series whose lines hide
    // its gaps is marked as a missing file is.
    m_marks = rowMarks(rows, profile, missing);
    FileListSummary summary = summarizeFileList(rows, profile, missing);
    summary.missing = m_marks.missingFiles;
    m_box->setTitle(fileListTitle(summary));
    for (int p = 0; p < m_pool.size(); ++p)
        bind(p, true);
    // A window that shows grows with the rows added, up to the screen, and
    // shrinks back toward them after a batch that took rows away.
    if (m_rowsRemovedSinceRefresh && m_window->isVisible())
        fitToContents(m_window);
    else if (m_rowsAddedSinceRefresh && m_window->isVisible())
        growToFit(m_window);
    m_rowsAddedSinceRefresh = m_rowsRemovedSinceRefresh = false;
}
