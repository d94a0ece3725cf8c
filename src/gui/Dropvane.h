#pragma once

#include "FileGrid.h"
#include "handoff/CommandAssembly.h"
#include "recent/RecentExecutables.h"
#include "settings/ExecutableProfile.h"
#include "settings/FileTypeDetector.h"
#include "settings/SettingsCheck.h"

#include <QFileInfo>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class BatchActions;
class FileListKeys;
class QLabel;
class QTimer;
struct FileGroup;
class FileRowBuilder;
struct QueuedFileRow;
class QComboBox;
class SettingsStatus;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMoveEvent;
class QResizeEvent;
class QTimer;
class WindowStateStore;
class QSignalMapper;
struct HandOffRequest;

namespace Ui {
class Dropvane;
}

// The one window of the tool. It holds the state and wires widgets to the logic
// of the core library; the logic itself lives there.
class Dropvane : public QMainWindow
{
    Q_OBJECT

public:
    explicit Dropvane(QWidget *parent = nullptr);
    ~Dropvane() override;

    QString windowTitleText() const;
    void showFileListPage();
    void applyHostedMode();
    void addFileRow(const QString &path);
    QString detectFileType(QString path) const;
    QString translateDrivePath(const QString &path) const;
    // settleSeconds: -1 for the window's setting.
    bool openBatchFile(const QString &path, int settleSeconds = -1);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    int browseFile(int index);
    int chkCol00(bool state);
    int chkCol03(bool state);
    int chkCol04(bool state);
    int chkCol05(bool state);
    int chkCol06(bool state);
    int AcceptButton();
    int BrowseExe(QString selection);
    int CancelButton();
    int RemoveRecent();
    int changeCurrentEXE();
    int skipActivated();
    int showPreview();

    // Beyond the named slots: adding and editing files without a drag.
    void addFiles();
    void includeAllRows();
    void excludeAllRows();
    void removeExcludedRows();
    void clearList();

    // Order and series: the rows as data, rebuilt.
    void sortByName();
    void moveCurrentRowUp();
    void moveCurrentRowDown();
    void groupSeries();
    void ungroupSeries();
    void addFolder();

private:
    void setUpKeysAndActions();
    void setUpBatchActions(); // DropvaneBatches.cpp
    void moveCurrentRow(int step);
    void addRow(const QFileInfo &file, const std::shared_ptr<const FileGroup> &series,
                const QueuedFileRow &row);
    void queueRow(const QueuedFileRow &row);
    void regroupRows();
    void replaceRows(const QList<FileSnapshot> &rows);
    void setGrouping(bool on);
    void scheduleRegroup();
    void addFolderFiles(const QStringList &folders);
    void offerDroppedFolders(const QStringList &folders);
    void appendFiles(const QStringList &paths);
    void keepFileRows(const QList<int> &kept, bool keepPlaceholder = true);
    void makeFileRow(const QueuedFileRow &queued, bool hidden);
    FileSnapshot fileSnapshot(int i, bool withPaths, bool evenHidden = false) const;
    void showRowsProgress(int made, int total);
    void scheduleFileListRefresh();
    void refreshFileList();
    const ExecutableProfile *workingProfile() const;
    void showSettingsStatus();
    void showSettingsProblems();
    void showWarning(const QString &title, const QString &text);
    void loadDriveMap();
    void loadSettings();
    void addExecutableRow(int index, const QString &name);
    void loadRecentExecutables();
    void saveRecentExecutables(const RecentChange &change);
    void fillExecutableCombos(const QString &currentRowShows, int currentRowPosition);
    QString recentExecutablesFile() const;
    void buildFileListHeader();
    void setColumnChecks(int column, bool state);
    QList<FileSnapshot> fileSnapshots(bool evenHidden = false) const;
    QString chosenExecutable() const;
    HandOffRequest handOffRequest() const;
    void setUpPreview();
    void restoreRememberedState();
    void rememberPlaceNow();

    QStringList profileNames() const;
    QComboBox *executableCombo(int row) const;
    QComboBox *currentExecutableCombo() const;
    void updateAcceptButton();

    QString appDir;
    QString userProfile;
    QString sessionDir;
    QMap<QString, QString> driveMap;
    QString version;
    bool hostedMode = false;
    QStringList fileDialogFilters;
    QStringList fileTypeNames;
    QMap<QString, QString> patternToType;
    QList<ExecutableProfile> profiles;
    QMap<QString, QStringList> recentExecutables;
    QString currentProfileLabel;
    int currentProfile = 0;
    bool fillingCombos = false;
    RecentExecutablesStore recentStore; // Recent.xml, shared with other instances
    int nextFileRow = 0;
    QList<QFileInfo> files;
    // Parallel to files: a series row's files (the row's file is its first);
    // null for a row of one file.
    QList<std::shared_ptr<const FileGroup>> rowSeries;
    bool groupingOn = false; // series are grouped as files come in; remembered
    bool regroupPending = false;
    QLabel *folderOffer = nullptr; // the status line's offer to add dropped folders
    QStringList offeredFolders;
    QTimer *folderOfferTimer = nullptr;
    bool hasPlaceholderRow = false;
    QSignalMapper *browseMapper = nullptr;
    QString lastDir;
    Ui::Dropvane *ui = nullptr;

    // Derived from the settings once they are read.
    FileTypeDetector typeDetector;

    // The settings file read, and what its check found.
    QString settingsPath;
    QList<SettingsIssue> settingsIssues;
    SettingsStatus *settingsStatus = nullptr;

    FileListKeys *fileListKeys = nullptr;
    bool fileListRefreshPending = false;
    bool rowsAddedSinceRefresh = false;
    FileGridRowSizes rowSizes; // of every file row's widgets; measured with the first row
    FileRowBuilder *fileRowBuilder = nullptr; // rows known but not made yet
    int rowsMadeAtOnce = 24;                  // the rest are made from the event loop

    BatchActions *batchActions = nullptr;
    std::unique_ptr<WindowStateStore> windowState; // null without a settings file
    QTimer *geometryTimer = nullptr;
};
