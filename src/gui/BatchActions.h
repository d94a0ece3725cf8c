#pragma once

#include "handoff/CommandAssembly.h"
#include "settings/Settings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// What the batch actions need of the window, as functions it gives.
struct BatchWindow
{
    std::function<QList<FileSnapshot>()> rows; // every row, in list order
    std::function<void(const QList<FileSnapshot> &)> replaceRows;
    std::function<Settings()> settings;  // the file types and the profiles in use
    std::function<int()> profile;        // the selected profile's index; -1: none
    std::function<QString()> executable; // the one chosen; empty: none
    // Selects the profile's row (when profile >= 0) and shows the executable in
    // it when the user chose it for the profile before; else says why not.
    std::function<QString(int profile, const QString &executable)> choose;
    std::function<void(const QString &)> tell; // the status line
    std::function<QString()> startFolder;      // where a file dialog opens
};

// Batches worth keeping, in the window: "Save Batch..." (Ctrl+S), "Open
// Batch..." and "Recent Batches" in the file list's menu, and opening a batch
// named on the command line. The rules and the file are the core's (BatchFile,
// RecentBatches); this unit asks, tells and hands the rows to the window.
class BatchActions : public QObject
{
    Q_OBJECT

public:
    // stateFile and settingsPath key the recent batches; the window is the
    // dialogs' parent.
    BatchActions(QWidget *window, BatchWindow hooks, const QString &stateFile,
                 const QString &settingsPath, int settleSeconds);

    // Adds the actions to each widget (for its context menu) and to the window.
    void addActionsTo(QWidget *widget);

    // Opens the batch file at path into the window's list, in place of its rows;
    // a file that cannot be used is refused with the reason, and nothing
    // changes. Whether it was opened. settleSeconds: -1 for the window's setting.
    bool openBatchFile(const QString &path, int settleSeconds = -1);
    void saveBatch();
    void openBatch();

private:
    void rememberRecent(const QString &path);
    void fillRecentMenu();
    void warn(const QString &title, const QString &text);

    QWidget *m_window;
    BatchWindow m_hooks;
    QString m_stateFile;
    QString m_settingsPath;
    int m_settleSeconds;
    QAction *m_save = nullptr;
    QAction *m_open = nullptr;
    QAction *m_recent = nullptr;
    QMenu *m_recentMenu = nullptr;
    QString m_lastBatch; // the batch last saved or opened, where the next save starts
};
