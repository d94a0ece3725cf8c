#pragma once

#include "filelist/FileGrid.h"
#include "filelist/FileRowState.h"
#include "handoff/FileListSummary.h"
#include "intake/FilePaths.h"
#include "rows/FileSnapshot.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct ExecutableProfile;
struct FileGroup;
class FileListKeys;
class QCheckBox;
class FileTypeDetector;
class RowsScrollArea;
class ShownRows;
class QGridLayout;
class QGroupBox;
class QMainWindow;
class QSignalMapper;

// The file list: the one owner of its rows. It keeps what every row says (its
// file, its series, its type, include box and switches); only the rows in view
// and a few around them have widgets in the grid, taken from a small set that
// follows the list as it scrolls (see ShownRows). Every question about a row is
// answered from what the list keeps, and every change to the rows goes through
// here, so that the grid, the rows and the window's members that name them stay
// in step.
//
// The window's members that the list writes are lent to it: the files in row
// order, the grid row after the last file row shown, the placeholder flag (the
// list ends with the placeholder row, shown when in view), the mapper of the
// rows' buttons (mapped to their grid rows) and the folder dialogs start in; the
// type names are read only.
class FileList : public QObject
{
    Q_OBJECT

public:
    struct Lent
    {
        QList<QFileInfo> &files;
        int &nextFileRow;
        bool &hasPlaceholderRow;
        QSignalMapper *browseMapper;
        QString &lastDir;
        const QStringList &fileTypeNames;
    };
    // window: shows the list (its status line, its size); grid and rows: the grid
    // and the widget that holds it, in area's space; box: the group whose title
    // counts the rows.
    FileList(const Lent &lent, QMainWindow *window, QGridLayout *grid, QWidget *rows,
             RowsScrollArea *area, QGroupBox *box);
    ~FileList() override;

    // What the list asks of others: the type of a name (a pattern too slow for a
    // name is told after the batch that met it), and the profile whose commands
    // decide which rows give no line.
    void setTypeDetector(const FileTypeDetector *detector) { m_detector = detector; }
    void setWorkingProfile(std::function<const ExecutableProfile *()> workingProfile);
    // Brings the list into view before files are added to it.
    void setShowList(std::function<void()> showList);
    void showList() const
    {
        if (m_showList)
            m_showList();
    }

    // The header row; its switches and the rows' buttons reach the window's
    // slots (chkCol00 ... chkCol06, browseFile) through receiver.
    void buildHeader(QObject *receiver);
    // The list by keyboard, between before and after (see FileListKeys).
    void setUpKeys(QWidget *before, QWidget *after);
    // What Alt+Up (-1) and Alt+Down (1) do in a row.
    void setMoveRow(std::function<void(int)> moveRow) { m_moveRow = std::move(moveRow); }
    FileListKeys *keys() const { return m_keys; }
    // The header's include switch.
    QCheckBox *headerInclude() const;

    // Appends one row: a file row, or the placeholder row for "Browse..".
    void addFileRow(const QString &path);
    // Files after the last file row, then the placeholder row, in one batch.
    void appendFiles(const QStringList &paths);
    // The file of row index (from 1, as rowOfGridRow gives) replaced by the one chosen.
    void replaceFile(int index, const QString &chosen);
    // Keeps the rows of the files at the given indices, in that order, and drops
    // the others (the placeholder row too unless told to keep it).
    void keepRows(const QList<int> &kept, bool keepPlaceholder = true);
    // The rows as given, in place of those there are.
    void replaceRows(const QList<FileSnapshot> &rows);

    // A header switch: the column of every row.
    void setColumn(int column, bool state);
    // Each row enabled as its include box says.
    void enableRowsByInclude();

    // What every row says.
    QList<FileSnapshot> rows() const;
    int fileCount() const { return int(m_files.size()); }
    bool isIncluded(int file) const { return m_states.at(file).include; }
    // The folder of a file, and the position of its row's type in the type names.
    QString folderOf(int file) const { return m_files.at(file).absolutePath(); }
    int typeIndexOf(int file) const { return m_states.at(file).typeIndex; }
    bool hasSeries() const;
    // The series a file's row stands for; null for a row of one file.
    const FileGroup *seriesOf(int file) const;
    // The row (from 1 below the header; the placeholder's is one past the files)
    // that grid row gridRow shows, or -1.
    int rowOfGridRow(int gridRow) const;
    // The file row the keyboard is on (0-based among the files), or -1.
    int currentFile() const;
    // Makes a file's row current for the keyboard, scrolled into view, and gives
    // the focus to its widget in column.
    void focusFile(int file, int column);
    // The column of the focused widget in a file's row, or fallback.
    int focusedColumn(int file, int fallback) const;
    // Scrolls a row (0-based below the header) into view.
    void scrollToRow(int row);

    // Series grouped as files come in.
    bool grouping() const { return m_grouping; }
    void setGrouping(bool on) { m_grouping = on; }
    // A series' newest step changed less than this many seconds ago is held back
    // by grouping, as an excluded row of its own (0: never).
    void setSettleSeconds(int seconds) { m_settleSeconds = seconds; }
    // The rows' files in series, unless nothing new would group.
    void regroup();

    // Shows text on the status line for timeoutMs once the rows are grouped:
    // grouping would take its place.
    void showWhenMade(const QString &text, int timeoutMs);

    // Counts, marks and the window's size follow the rows, once per batch.
    void scheduleRefresh();

signals:
    // A row's include box was clicked.
    void includeClicked();

private:
    void appendRow(const QFileInfo &file, const std::shared_ptr<const FileGroup> &series,
                   const FileRowState &state);
    int listRowCount() const { return int(m_files.size()) + (m_hasPlaceholderRow ? 1 : 0); }
    void rowsChanged();
    void scheduleRowsChanged();
    void rebind();
    void addPoolRow();
    void removePoolRow();
    void bind(int poolRow, bool full);
    FileRowState *boundState(int poolRow);
    void scheduleRegroup();
    void showPendingMessage();
    void refresh();

    QList<QFileInfo> &m_files;
    int &m_nextFileRow;
    bool &m_hasPlaceholderRow;
    QSignalMapper *m_browseMapper;
    QString &m_lastDir;
    const QStringList &m_typeNames;

    QMainWindow *m_window;
    QGridLayout *m_grid;
    QWidget *m_rows;
    RowsScrollArea *m_area;
    QGroupBox *m_box;
    const FileTypeDetector *m_detector = nullptr;
    std::function<const ExecutableProfile *()> m_workingProfile;
    std::function<void()> m_showList;
    std::function<void(int)> m_moveRow;

    // Parallel to the files: a series row's files (the row's file is its first),
    // null for a row of one file; and what each row says.
    QList<std::shared_ptr<const FileGroup>> m_series;
    QList<FileRowState> m_states;
    FileRowState m_placeholderState; // its switches follow the header's; never read
    // Per row: its file does not exist. Each file is looked at once, as it comes in.
    QList<bool> m_missing;
    FileExistence m_existence; // of the files of a batch
    RowMarks m_marks;          // of the rows as last counted, by row
    // The widgets of the rows shown: pool row p is grid row p + 1 and shows the
    // row m_shown->first() + p.
    QList<FileGridRow> m_pool;
    ShownRows *m_shown = nullptr;
    FileListKeys *m_keys = nullptr;
    FileGridRowSizes m_rowSizes; // of every file row's widgets; measured with the header
    int m_rowsAtOnce = 24;       // rows added one by one show at once up to this many
    bool m_binding = false;      // the widgets are being set from the rows
    bool m_grouping = false;
    int m_settleSeconds = 0;
    bool m_regroupPending = false;
    bool m_refreshPending = false;
    bool m_rowsChangedPending = false;
    bool m_rowsAddedSinceRefresh = false;
    bool m_rowsRemovedSinceRefresh = false;
    QString m_pendingMessage; // shown once the rows are grouped
    int m_pendingTimeoutMs = 0;
};
