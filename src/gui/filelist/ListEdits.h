#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class BatchActions;
class ContextRow;
class FileList;
class FileTypeDetector;
class QCheckBox;
class QMainWindow;

// The list's commands, as the user gives them: from the actions table (keys,
// menus, buttons), from the folder offer, from a row's button. Each works on
// the file list, which owns the rows.
class ListEdits : public QObject
{
    Q_OBJECT

public:
    // What the commands read of the window: the dialogs' filters and first
    // folder, the type detector and names that decide what a folder gives, and
    // the per-user folder that remembers whether series are grouped.
    struct Context
    {
        const QStringList &fileDialogFilters;
        const QString &lastDir;
        const FileTypeDetector &detector;
        const QStringList &fileTypeNames;
        const QString &sessionDir;
    };
    ListEdits(FileList *list, const Context &context, QMainWindow *window);

    // The drop page, shown again once the list is cleared.
    void setShowDropPage(std::function<void()> showDropPage);
    // Who keeps batches: the list's rows with the selector's profile and program.
    void setBatches(BatchActions *batches) { m_batches = batches; }
    BatchActions *batches() const { return m_batches; }

    // A row's button: a file row's file replaced from a file dialog, or files
    // added from the placeholder row.
    void browse(int gridRow);

public slots:
    void addFiles();
    void addFolder();
    void addFolderFiles(const QStringList &folders);
    void includeAllRows();
    void excludeAllRows();
    void removeExcludedRows();
    void clearList();
    void sortByName();
    void moveCurrentRowUp() { moveCurrentRow(-1); }
    void moveCurrentRowDown() { moveCurrentRow(1); }
    void groupSeries();
    void ungroupSeries();
    void saveBatch();
    void openBatch();
    // The series row the context menu was opened on (else the current row):
    // its steps and parts swap.
    void flipStepsAndParts();

private:
    void moveCurrentRow(int step);
    void setGrouping(bool on);

    FileList *m_list;
    Context m_context;
    QMainWindow *m_window;
    std::function<void()> m_showDropPage;
    BatchActions *m_batches = nullptr;
    QString m_lastAddedFolder; // the next Add folder dialog starts beside it
    ContextRow *m_contextRow = nullptr;
};
