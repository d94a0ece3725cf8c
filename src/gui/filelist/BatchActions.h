#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ExecutableSelector;
class FileList;
class QMainWindow;
class QMenu;
struct ExecutableProfile;

// Batches worth keeping, in the window: Save Batch, Open Batch and the recent
// batches of the file list's menu, and a batch named on the command line. The
// rules and the file are the core's (BatchFile, RecentBatches, SettleRule); this
// unit asks, tells, and hands the rows to the file list and the profile and
// program to the selector.
class BatchActions : public QObject
{
    Q_OBJECT

public:
    // What batches read of the window: the profiles and type names of the
    // settings, the per-user folder (its state file keeps the recent batches)
    // and the settings file in use, which keys them.
    struct Context
    {
        const QList<ExecutableProfile> &profiles;
        const QStringList &fileTypeNames;
        const QString &sessionDir;
        const QString &settingsPath;
        const QString &lastDir;
    };
    BatchActions(FileList *list, ExecutableSelector *selector, const Context &context,
                 QMainWindow *window);

    // Opens the batch file at path in place of the list's rows; a file that
    // cannot be used is refused with the reason, and nothing changes. Whether it
    // was opened. settleSeconds: -1 for the window's setting.
    bool openBatchFile(const QString &path, int settleSeconds = -1);
    void saveBatch();
    void openBatch();
    // The recent batches, filled each time it opens; disabled while there are none.
    QMenu *recentMenu() const { return m_recentMenu; }

private:
    void rememberRecent(const QString &path);
    void fillRecentMenu();
    QString stateFile() const;

    FileList *m_list;
    ExecutableSelector *m_selector;
    Context m_context;
    QMainWindow *m_window;
    QMenu *m_recentMenu = nullptr;
    QString m_lastBatch; // the batch last saved or opened, where the next dialog starts
};
