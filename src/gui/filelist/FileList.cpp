#include "filelist/FileList.h"

#include "batch/SettleRule.h"
#include "dialogs/Dialogs.h"
#include "filelist/FileListKeys.h"
#include "filelist/FileRowBuilder.h"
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
                   QGroupBox *box)
    : QObject(window), m_files(lent.files), m_nextFileRow(lent.nextFileRow),
      m_hasPlaceholderRow(lent.hasPlaceholderRow), m_browseMapper(lent.browseMapper),
      m_lastDir(lent.lastDir), m_typeNames(lent.fileTypeNames), m_window(window), m_grid(grid),
      m_rows(rows), m_box(box)
{
    setObjectName(QStringLiteral("fileList"));
    m_builder = new FileRowBuilder(
        rows, [this](const QueuedFileRow &row, bool hidden) { makeRow(row, hidden); }, this);
    connect(m_builder, &FileRowBuilder::progressed, this, &FileList::showProgress);
    // The window's size follows the rows once they show.
    connect(m_builder, &FileRowBuilder::shown, this, [this] {
        m_rowsAddedSinceRefresh = true;
        scheduleRefresh();
    });
    // A screenful of rows, one text line each at most.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_rowsMadeAtOnce = qMax(m_rowsMadeAtOnce, screen->availableGeometry().height() /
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
}

void FileList::setUpKeys(QWidget *before, QWidget *after)
{
    m_keys = new FileListKeys(m_grid, before, after, this);
    m_keys->setBeforeLeavingRows([this] { m_builder->makeAll(); });
    m_keys->setMoveRow([this](int step) {
        if (m_moveRow)
            m_moveRow(step);
    });
    for (int row = 0; row < m_nextFileRow + (m_hasPlaceholderRow ? 1 : 0); ++row)
        m_keys->watchRow(row);
}

void FileList::addFileRow(const QString &path)
{
    QueuedFileRow row;
    if (path == browseItem) {
        row.typeIndex = int(m_typeNames.size()) - 1;
        queueRow(row);
        return;
    }
    row.path = path;
    // A type that no entry declares: the box shows its first item.
    row.typeIndex = newRowTypeIndex(m_typeNames, m_detector ? m_detector->detect(path) : QString());
    addRow(QFileInfo(path), nullptr, row);
    if (m_grouping)
        scheduleRegroup();
}

// A file row after the others, with its file (a series row: its first file).
void FileList::addRow(const QFileInfo &file, const std::shared_ptr<const FileGroup> &series,
                      const QueuedFileRow &row)
{
    m_files.append(file);
    m_series.append(series);
    // Taken from a clean absolute path as it is: set for every file of a batch.
    m_lastDir = absoluteFilePaths(file).folder;
    queueRow(row);
}

// The mapper hears of a button's destruction, and then looks for it among all
// the buttons it maps: deleting every row would cost the square of the rows. A
// button about to go is let go of first.
void FileList::forgetButton(QWidget *button)
{
    if (!button)
        return;
    m_browseMapper->removeMappings(button);
    QObject::disconnect(button, nullptr, m_browseMapper, nullptr);
}

void FileList::queueRow(const QueuedFileRow &row)
{
    // The counts and the title take in every row at once, made or not.
    scheduleRefresh();
    // What fills the first screen is made at once; the other rows follow from the
    // event loop, after the first paint.
    if (m_builder->size() == 0 && madeRows() < m_rowsMadeAtOnce) {
        m_builder->makeNow(row);
        return;
    }
    // The placeholder row comes back after the last file row: meanwhile its
    // button would stand for a row that is not there yet.
    if (m_hasPlaceholderRow) {
        forgetButton(fileGridWidget(m_grid, m_nextFileRow, NameColumn));
        removeFileGridPlaceholderRow(m_grid, m_nextFileRow);
        m_hasPlaceholderRow = false;
    }
    m_builder->append(row);
}

// Puts the widgets of a row into the grid after the rows made before it, hidden
// when told; a file row's file is the next one of the files.
void FileList::makeRow(const QueuedFileRow &queued, bool hidden)
{
    const bool placeholder = queued.isPlaceholder();
    removeLastFileGridItem(m_grid); // the spacer
    if (m_hasPlaceholderRow) {
        forgetButton(fileGridWidget(m_grid, m_nextFileRow, NameColumn));
        for (int column = 0; column < FileColumnCount; ++column)
            removeLastFileGridItem(m_grid);
    }

    if (!m_rowSizes.isValid())
        m_rowSizes = measureFileGridRow(m_rows, m_typeNames);
    FileGridRowContent content;
    content.typeNames = m_typeNames;
    content.typeIndex = queued.typeIndex;
    content.sizes = m_rowSizes;
    content.hidden = hidden;
    content.include = queued.include;
    std::copy(std::begin(queued.switches), std::end(queued.switches), content.switches);
    if (placeholder) {
        content.buttonText = browseItem;
        content.toolTip = tr("Pick more files to add");
    } else {
        const QFileInfo &file = m_files.at(madeRows());
        if (const std::shared_ptr<const FileGroup> &series = m_series.at(madeRows())) {
            content.buttonText = groupRowText(*series);
            content.toolTip = QDir::toNativeSeparators(groupToolTip(*series));
        } else {
            content.buttonText = file.fileName();
            content.toolTip = QDir::toNativeSeparators(file.absoluteFilePath());
        }
        // Marked as it is made, not after it shows (see addFileGridRow).
        content.withoutCommands = withoutCommandsMark(
            m_workingProfile ? m_workingProfile() : nullptr, m_typeNames.value(queued.typeIndex));
    }
    // A row that waited keeps what was switched meanwhile; the switches are set
    // before they are connected, so no slot runs.
    const FileGridRow row = addFileGridRow(m_grid, m_rows, m_nextFileRow, content);

    const int mappingId = m_nextFileRow;
    if (placeholder) {
        m_hasPlaceholderRow = true;
    } else {
        m_hasPlaceholderRow = false;
        ++m_nextFileRow;
    }
    // By member, not by signature: the signatures would be parsed for every row.
    connect(row.button, &QPushButton::clicked, m_browseMapper, qOverload<>(&QSignalMapper::map));
    m_browseMapper->setMapping(row.button, mappingId);
    connect(row.include, &QCheckBox::clicked, this, &FileList::includeClicked);
    connect(row.type, &QComboBox::currentIndexChanged, this, &FileList::scheduleRefresh);
    if (m_keys)
        m_keys->watchRow(mappingId);
    // Rows made hidden come in when they show.
    if (!hidden) {
        m_rowsAddedSinceRefresh = true;
        scheduleRefresh();
    }
}

void FileList::appendFiles(const QStringList &paths)
{
    // The placeholder row is there, or waits after the rows still to be made.
    if (paths.isEmpty() && (m_hasPlaceholderRow || m_builder->size() > 0))
        return;
    if (m_showList)
        m_showList();
    {
        const RowBatch batch(m_rows);
        for (const QString &path : paths)
            addFileRow(path);
        addFileRow(browseItem);
    }
    m_builder->showMade();
}

void FileList::replaceFile(int index, const QString &chosen)
{
    auto *button = qobject_cast<QPushButton *>(fileGridWidget(m_grid, index, NameColumn));
    auto *type = qobject_cast<QComboBox *>(fileGridWidget(m_grid, index, TypeColumn));
    if (!button || !type || index < 1 || index > m_files.size())
        return;
    const QFileInfo file(chosen);
    m_files[index - 1] = file;
    // A series row replaced by one file is a row of that file.
    m_series[index - 1] = nullptr;
    showFileGridName(button, file.fileName(), QDir::toNativeSeparators(file.absoluteFilePath()));
    type->setCurrentIndex(
        replacedRowTypeIndex(m_typeNames, m_detector ? m_detector->detect(chosen) : QString()));
    scheduleRefresh();
}

// The rows are numbered anew from 1, as if added in the order kept; the
// placeholder row stays last unless told otherwise.
void FileList::keepRows(const QList<int> &kept, bool keepPlaceholder)
{
    // Rows made keep their widgets, and waiting rows wait on, as long as no
    // waiting row is to come before a made one.
    int made = madeRows();
    const auto waitingFirst = std::adjacent_find(
        kept.cbegin(), kept.cend(), [made](int a, int b) { return a >= made && b < made; });
    if (waitingFirst != kept.cend()) {
        m_builder->makeAll();
        made = madeRows();
    }
    QList<int> keptMade;
    QList<int> keptWaiting;
    for (int index : kept) {
        if (index < made)
            keptMade.append(index);
        else
            keptWaiting.append(index - made);
    }

    const RowBatch batch(m_rows);
    m_keys->beginChange();
    QList<QPushButton *> dropped;
    const QList<QPushButton *> buttons =
        keepFileGridRows(m_grid, made, m_hasPlaceholderRow, keptMade, keepPlaceholder, &dropped);
    for (QPushButton *button : std::as_const(dropped))
        forgetButton(button);
    // A mapping made anew connects the button's destruction to the mapper once more.
    static const QMetaMethod destroyed = QMetaMethod::fromSignal(&QObject::destroyed);
    for (int i = 0; i < buttons.size(); ++i) {
        QObject::disconnect(buttons.at(i), destroyed, m_browseMapper, QMetaMethod());
        m_browseMapper->setMapping(buttons.at(i), i + 1);
    }
    m_builder->keep(keptWaiting, keepPlaceholder);
    QList<QFileInfo> keptFiles;
    QList<std::shared_ptr<const FileGroup>> keptSeries;
    keptFiles.reserve(kept.size());
    keptSeries.reserve(kept.size());
    for (int index : kept) {
        keptFiles.append(m_files.at(index));
        keptSeries.append(m_series.at(index));
    }
    m_rowsRemovedSinceRefresh = m_rowsRemovedSinceRefresh || kept.size() < m_files.size();
    m_files = keptFiles;
    m_series = keptSeries;
    m_nextFileRow = int(keptMade.size()) + 1;
    m_hasPlaceholderRow = m_hasPlaceholderRow && keepPlaceholder;
    m_keys->endChange();
    scheduleRefresh();
}

// A batch, linear in the rows.
void FileList::replaceRows(const QList<FileSnapshot> &rows)
{
    keepRows({}, false);
    {
        const RowBatch batch(m_rows);
        for (const FileSnapshot &snapshot : rows) {
            QueuedFileRow row;
            row.path = snapshot.filePath;
            row.typeIndex = int(m_typeNames.indexOf(snapshot.typeName));
            row.include = snapshot.include;
            row.switches[0] = snapshot.dis;
            row.switches[1] = snapshot.fun;
            row.switches[2] = snapshot.vec;
            row.switches[3] = snapshot.ten;
            addRow(QFileInfo(snapshot.filePath), snapshot.series, row);
        }
        addFileRow(browseItem);
    }
    m_builder->showMade();
}

void FileList::setColumn(int column, bool state)
{
    setFileGridColumn(m_grid, column, state);
    m_builder->setColumn(column, state);
}

void FileList::enableRowsByInclude()
{
    enableFileGridRowsByInclude(m_grid);
    scheduleRefresh();
}

QList<FileSnapshot> FileList::rows(bool evenHidden) const
{
    QList<FileSnapshot> snapshots;
    snapshots.reserve(m_files.size());
    for (int i = 0; i < m_files.size(); ++i)
        snapshots.append(snapshot(i, true, evenHidden));
    return snapshots;
}

bool FileList::isIncluded(int file) const
{
    if (file >= madeRows())
        return m_builder->at(file - madeRows()).include;
    const auto *include =
        qobject_cast<const QCheckBox *>(fileGridWidget(m_grid, file + 1, IncludeColumn));
    return include && include->isChecked();
}

QCheckBox *FileList::headerInclude() const
{
    return qobject_cast<QCheckBox *>(fileGridWidget(m_grid, 0, IncludeColumn));
}

int FileList::typeIndexOf(int file) const
{
    if (file >= madeRows())
        return m_builder->at(file - madeRows()).typeIndex;
    const auto *type =
        qobject_cast<const QComboBox *>(fileGridWidget(m_grid, file + 1, TypeColumn));
    return type ? type->currentIndex() : -1;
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

void FileList::makeAll()
{
    m_builder->makeAll();
}

int FileList::currentFile() const
{
    const int file = m_keys->currentRow() - 1; // below the header
    return file >= 0 && file < m_files.size() ? file : -1;
}

void FileList::focusFile(int file, int column)
{
    m_keys->makeRowCurrent(file + 1);
    if (QWidget *widget = fileGridWidget(m_grid, file + 1, column))
        widget->setFocus(Qt::OtherFocusReason);
}

int FileList::focusedColumn(int file, int fallback) const
{
    const QWidget *focus = QApplication::focusWidget();
    for (int c = 0; focus && c < FileColumnCount; ++c) {
        if (fileGridWidget(m_grid, file + 1, c) == focus)
            return c;
    }
    return fallback;
}

// What row i of the files says, whether its widgets are made or still waiting.
FileSnapshot FileList::snapshot(int i, bool withPaths, bool evenHidden) const
{
    const int made = madeRows();
    // Rows made in the background stay hidden until all are made.
    evenHidden = evenHidden || m_builder->hasHiddenRows();
    FileSnapshot snapshot =
        i >= made   ? queuedFileSnapshot(m_builder->at(i - made), m_typeNames,
                                       withPaths ? &m_files.at(i) : nullptr)
        : withPaths ? readFileGridRow(m_grid, i + 1, m_typeNames, m_files.at(i), evenHidden)
                    : readFileGridRowSwitches(m_grid, i + 1, m_typeNames, evenHidden);
    snapshot.series = m_series.at(i);
    return snapshot;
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
    const QList<FileSnapshot> current = rows(true);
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

// While rows are being made, the status line says how far it got.
void FileList::showProgress(int made, int total)
{
    QStatusBar *status = m_window->statusBar();
    const QString text = rowsProgressText(made, total);
    if (!text.isEmpty()) {
        status->showMessage(text);
        m_progressShown = text;
        return;
    }
    if (!m_progressShown.isEmpty() && status->currentMessage() == m_progressShown)
        status->clearMessage();
    m_progressShown.clear();
    QMetaObject::invokeMethod(this, &FileList::showPendingMessage, Qt::QueuedConnection);
}

void FileList::showWhenMade(const QString &text, int timeoutMs)
{
    m_pendingMessage = text;
    m_pendingTimeoutMs = timeoutMs;
    QMetaObject::invokeMethod(this, &FileList::showPendingMessage, Qt::QueuedConnection);
}

// Once no row waits and no regrouping is to come; the progress would hide it.
void FileList::showPendingMessage()
{
    if (m_pendingMessage.isEmpty() || m_regroupPending || !m_builder->isEmpty())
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
        rows.append(snapshot(i, false, true));
        // A series row's files are looked at by rowMarks.
        missing.append(!m_series.value(i) && !m_files.at(i).exists());
    }
    // Missing files of series rows count too, and a series whose lines hide
    // its gaps is marked as a missing file is.
    const RowMarks marks = rowMarks(rows, profile, missing);
    FileListSummary summary = summarizeFileList(rows, profile, missing);
    summary.missing = marks.missingFiles;
    m_box->setTitle(fileListTitle(summary));
    markFileGridTypes(m_grid, summary, rows.mid(0, madeRows()),
                      profile ? profile->name : QString());
    markFileGridNames(m_grid, marks, madeRows());
    // A window that shows grows with the rows added, up to the screen, and
    // shrinks back toward them after a batch that took rows away.
    if (m_rowsRemovedSinceRefresh && m_window->isVisible())
        fitToContents(m_window);
    else if (m_rowsAddedSinceRefresh && m_window->isVisible())
        growToFit(m_window);
    m_rowsAddedSinceRefresh = m_rowsRemovedSinceRefresh = false;
}
