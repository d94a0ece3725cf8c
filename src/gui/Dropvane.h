#pragma once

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

class ExecutableSelector;
class FileList;
class ListEdits;
class QDragEnterEvent;
class QDropEvent;
class QSignalMapper;
class WindowPlace;

namespace Ui {
class Dropvane;
}

// The one window of the tool. It holds the state and hands every decision to a
// unit of its own: the file list (filelist/), the selector (selector/), the
// actions (actions/), the window's behaviours (window/), the status line
// (status/); the logic itself lives in the core library.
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

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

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

private:
    void loadDriveMap();
    void loadSettings();
    void addExecutableRow(int index, const QString &name);
    void loadRecentExecutables();
    void buildFileListHeader();
    void setColumnChecks(int column, bool state);
    void showWarning(const QString &title, const QString &text);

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
    int nextFileRow = 0;
    QList<QFileInfo> files;
    bool hasPlaceholderRow = false;
    QSignalMapper *browseMapper = nullptr;
    QString lastDir;
    Ui::Dropvane *ui = nullptr;

    // What the settings file gave beside the members above: the detector of its
    // patterns, its path and the mistakes its check found.
    FileTypeDetector typeDetector;
    QString settingsPath;
    QList<SettingsIssue> settingsIssues;

    // The units the members above are lent to, destroyed before them.
    std::unique_ptr<FileList> fileList;
    std::unique_ptr<ListEdits> listEdits;
    std::unique_ptr<ExecutableSelector> selector;
    WindowPlace *windowPlace = nullptr;
};
