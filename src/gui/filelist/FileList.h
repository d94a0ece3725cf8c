#pragma once

#include "filelist/FileGrid.h"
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
class FileRowBuilder;
class QGridLayout;
class QGroupBox;
class QMainWindow;
class QSignalMapper;
struct QueuedFileRow;

// The file list: the one owner of its rows, made (widgets in the grid) or
// waiting (in the row builder). Every question about a row ("is it made yet?",
// "what does it say?") is answered here, and every change to the rows goes
// through here, so that the grid, the waiting rows and the window's members
// that name them stay in step.
//
// The window's members that the list writes are lent to it: the files in row
// order, the next free grid row, the placeholder flag, the mapper of the rows'
// buttons and the folder dialogs start in; the type names are read only.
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
    // and the widget that holds it; box: the group whose title counts the rows.
    FileList(const Lent &lent, QMainWindow *window, QGridLayout *grid, QWidget *rows,
             QGroupBox *box);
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
    // The file of row index (from 1) replaced by the one chosen.
    void replaceFile(int index, const QString &chosen);
    // Keeps the rows of the files at the given indices, in that order, and deletes
    // the others (the placeholder row too unless told to keep it).
    void keepRows(const QList<int> &kept, bool keepPlaceholder = true);
    // The rows as given, made again from data.
    void replaceRows(const QList<FileSnapshot> &rows);

    // A header switch: the column of every row, made or waiting.
    void setColumn(int column, bool state);
    // Each row enabled as its include box says.
    void enableRowsByInclude();

    // What every row says, made or waiting; without its paths unless asked.
    QList<FileSnapshot> rows(bool evenHidden = false) const;
    int fileCount() const { return int(m_files.size()); }
    bool isIncluded(int file) const;
    // The folder of a file, and the position of its row's type in the type names.
    QString folderOf(int file) const { return m_files.at(file).absolutePath(); }
    int typeIndexOf(int file) const;
    bool hasSeries() const;
    // The series a file's row stands for; null for a row of one file.
    const FileGroup *seriesOf(int file) const;
    // Makes every waiting row now.
    void makeAll();
    // The file row the keyboard is on (0-based among the files), or -1.
    int currentFile() const;
    // Makes a file's row current for the keyboard, and gives the focus to its
    // widget in column.
    void focusFile(int file, int column);
    // The column of the focused widget in a file's row, or fallback.
    int focusedColumn(int file, int fallback) const;

    // Series grouped as files come in.
    bool grouping() const { return m_grouping; }
    void setGrouping(bool on) { m_grouping = on; }
    // A series' newest step changed less than this many seconds ago is held back
    // by grouping, as an excluded row of its own (0: never).
    void setSettleSeconds(int seconds) { m_settleSeconds = seconds; }
    // The rows' files in series, unless nothing new would group.
    void regroup();

    // Shows text on the status line for timeoutMs once the rows are made and
    // grouped: the progress of making them would take its place.
    void showWhenMade(const QString &text, int timeoutMs);

    // Counts, marks and the window's size follow the rows, once per batch.
    void scheduleRefresh();

signals:
    // A row's include box was clicked.
    void includeClicked();

private:
    void addRow(const QFileInfo &file, const std::shared_ptr<const FileGroup> &series,
                const QueuedFileRow &row);
    void queueRow(const QueuedFileRow &row);
    void forgetButton(QWidget *button);
    void makeRow(const QueuedFileRow &queued, bool hidden);
    FileSnapshot snapshot(int i, bool withPaths, bool evenHidden) const;
    int madeRows() const { return m_nextFileRow - 1; }
    void scheduleRegroup();
    void showProgress(int made, int total);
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
    QGroupBox *m_box;
    const FileTypeDetector *m_detector = nullptr;
    std::function<const ExecutableProfile *()> m_workingProfile;
    std::function<void()> m_showList;
    std::function<void(int)> m_moveRow;

    // Parallel to the files: a series row's files (the row's file is its first);
    // null for a row of one file.
    QList<std::shared_ptr<const FileGroup>> m_series;
    FileRowBuilder *m_builder = nullptr; // rows known but not made yet
    FileListKeys *m_keys = nullptr;
    FileGridRowSizes m_rowSizes; // of every file row's widgets; measured with the first row
    int m_rowsMadeAtOnce = 24;   // the rest are made from the event loop
    bool m_grouping = false;
    int m_settleSeconds = 0;
    bool m_regroupPending = false;
    bool m_refreshPending = false;
    bool m_rowsAddedSinceRefresh = false;
    bool m_rowsRemovedSinceRefresh = false;
    QString m_progressShown;  // the status line's progress text, while it shows
    QString m_pendingMessage; // shown once the rows are made
    int m_pendingTimeoutMs = 0;
};
