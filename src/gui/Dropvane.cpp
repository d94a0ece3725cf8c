#include "Dropvane.h"
#include "ui_Dropvane.h"

#include "Images.h"
#include "actions/WindowActions.h"
#include "dialogs/Dialogs.h"
#include "filelist/BatchActions.h"
#include "filelist/FileGrid.h"
#include "filelist/FileList.h"
#include "filelist/ListEdits.h"
#include "handoff/FileListSummary.h"
#include "handoff/HandOff.h"
#include "intake/FileIntake.h"
#include "recent/ProfileLabel.h"
#include "selector/ExecutableSelector.h"
#include "settings/SettingsLoad.h"
#include "status/FolderOffer.h"
#include "status/SettingsStatus.h"
#include "system/AppEnvironment.h"
#include "system/ExitCodes.h"
#include "system/MappedDrives.h"
#include "system/Platform.h"
#include "system/Process.h"
#include "system/StandardStreams.h"
#include "system/Version.h"
#include "window/DialogKeys.h"
#include "window/PopupKeys.h"
#include "window/WindowFit.h"
#include "window/WindowPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalMapper>
#include <QStatusBar>

// The images live in a static library, whose resource registration the linker
// would otherwise drop; register them before main runs, as a program's own would.
static int registerImages()
{
    Q_INIT_RESOURCE(images);
    return 0;
}
static const int imagesRegistered = registerImages();

namespace {
// How long the status line says what a drop passed over.
constexpr int passedOverShownMs = 15000;
} // namespace

Dropvane::Dropvane(QWidget *parent) : QMainWindow(parent), ui(new Ui::Dropvane)
{
    ui->setupUi(this);
    // The task bar and window list show the square icon of the menu entry.
    if (Platform::usesDesktopIcon())
        setWindowIcon(applicationIcon());
    // Dense screens get the picture drawn twice as large.
    ui->MP01_QL_Crest->setPixmap(
        pixmapForRatio(QStringLiteral(":/files/images/Dropvane.png"), devicePixelRatioF()));
    appDir = QCoreApplication::applicationDirPath();
    loadDriveMap();
    userProfile = userProfileFolder();
    sessionDir = sessionFolderOf(userProfile);
    const QString folderProblem = ensureFolder(sessionDir);
    if (!folderProblem.isEmpty()) {
        showWarning(QStringLiteral("Can't Write User Folder"),
                    userFolderReport(sessionDir, folderProblem));
    }
    version = dropvaneVersion;
    hostedMode = isHostedMode(QProcessEnvironment::systemEnvironment().keys());
    ui->DVN_SW_MainPage->setCurrentIndex(0);
    nextFileRow = 0;
    files.clear();
    hasPlaceholderRow = false;
    browseMapper = new QSignalMapper(this);
    lastDir = firstDialogFolder(QDir::currentPath(), appDir, QDir::homePath());

    fileList.reset(new FileList(
        {files, nextFileRow, hasPlaceholderRow, browseMapper, lastDir, fileTypeNames}, this,
        ui->MF_QGL_FileList, ui->MF_QW_FileListRows, ui->MF_QSA_FileList, ui->MF_QGB_MainList));
    listEdits.reset(
        new ListEdits(fileList.get(),
                      {fileDialogFilters, lastDir, typeDetector, fileTypeNames, sessionDir}, this));
    selector.reset(new ExecutableSelector(
        {profiles, recentExecutables, currentProfileLabel, currentProfile, fillingCombos, lastDir,
         sessionDir, hostedMode},
        {ui->MF_QGL_ExeLists, ui->MF_QSA_ExeLists, ui->BF_QPB_AcceptButton, ui->MF_QL_NoProfiles},
        this));
    fileList->setTypeDetector(&typeDetector);
    fileList->setWorkingProfile([this] { return selector->workingProfile(); });
    fileList->setShowList([this] { showFileListPage(); });
    listEdits->setShowDropPage([this] { ui->DVN_SW_MainPage->setCurrentIndex(0); });
    connect(selector.get(), &ExecutableSelector::profileChanged, fileList.get(),
            &FileList::scheduleRefresh);

    setWindowTitle(windowTitleText());
    loadSettings();
    selector->settle(settingsPath);
    loadRecentExecutables();
    buildFileListHeader();
    applyHostedMode();

    listEdits->setBatches(
        new BatchActions(fileList.get(), selector.get(),
                         {profiles, fileTypeNames, sessionDir, settingsPath, lastDir}, this));
    addWindowActions(this, ui->MF_QSA_FileList, ui->BF_QPB_AcceptButton, listEdits.get(),
                     [this] { selector->showPreview(fileList->rows()); });
    installDialogKeys(this, ui->BF_QPB_AcceptButton, ui->BF_QPB_CancelButton,
                      [this] { return ui->DVN_SW_MainPage->currentIndex() == 1; });
    keepKeysInOpenLists(this);
    // The header stays in view while the rows scroll under it.
    ui->MF_QSA_FileList->keepFirstRowInView(ui->MF_QGL_FileList);
    // The list by keyboard: Tab comes in from Cancel and goes on to the selector.
    fileList->setUpKeys(ui->BF_QPB_CancelButton, selector->firstWidget());
    showFocusFromTheStart(this);
    auto *settingsStatus = new SettingsStatus(settingsPath, settingsIssues, this);
    settingsStatus->markFirst(hostedProfileProblem(settingsPath, profiles, hostedMode));
    statusBar()->addPermanentWidget(settingsStatus);
    statusBar()->setSizeGripEnabled(true);
    fitToScreenOnFirstShow(this);

    // The profile last chosen and where the window stood, per settings file.
    windowPlace = new WindowPlace(this, sessionDir, settingsPath);
    selector->setRememberProfile(
        [this](const QString &label) { windowPlace->rememberProfile(label); });
    selector->chooseRemembered(windowPlace->rememberedProfile());
    windowPlace->restore();
}

Dropvane::~Dropvane()
{
    // Without its senders' connections to walk, the mapper's teardown stays linear
    // in the number of file rows.
    delete browseMapper;
    delete ui;
}

QString Dropvane::windowTitleText() const
{
    return ::windowTitleText(version, hostedMode);
}

void Dropvane::showFileListPage()
{
    ui->DVN_SW_MainPage->setCurrentIndex(1);
}

void Dropvane::applyHostedMode()
{
    if (hostedMode)
        ui->MF_QGB_Executable->hide();
}

int Dropvane::CancelButton()
{
    windowPlace->rememberNow();
    Seam<ProcessExit>::current().exit(ExitCode::cancelled);
    return 0;
}

// A warning the user must see before going on; it has no parent window, as the
// window may not be shown yet.
void Dropvane::showWarning(const QString &title, const QString &text)
{
    ::showWarning(nullptr, title, text);
}

// ---- mapped network drives

void Dropvane::loadDriveMap()
{
    driveMap = Seam<MappedDrives>::current().read();
}

QString Dropvane::translateDrivePath(const QString &path) const
{
    return ::translateDrivePath(path, driveMap);
}

// ---- settings file and executable selector

void Dropvane::loadSettings()
{
    const LoadedSettings loaded = loadSettingsFile(settingsSearchOfThisProcess(appDir));
    if (!loaded.lookupReport.isEmpty())
        showWarning(QStringLiteral("Can't Open Setting XML file"), loaded.lookupReport);
    if (!loaded.found())
        return;

    settingsPath = loaded.path;
    settingsIssues = loaded.issues;
    const Settings &settings = loaded.settings;
    if (!loaded.wellFormed())
        showWarning(QStringLiteral("Damaged Setting XML file"), damagedSettingsReport(loaded));
    fileTypeNames = settings.fileTypeNames;
    fileDialogFilters = settings.fileDialogFilters;
    patternToType = settings.patternToType;
    typeDetector = FileTypeDetector(patternToType);
    profiles.clear();
    currentProfile = 0;
    profiles.reserve(settings.profiles.size());
    for (const ExecutableProfile &profile : settings.profiles) {
        profiles.append(profile);
        addExecutableRow(int(profiles.size()) - 1, profile.name);
    }
    if (!profiles.isEmpty())
        currentProfileLabel = profileLabel(0, profiles.first().name);
    const QString unusable = unusableExtensionsReport(loaded.path, profiles);
    if (!unusable.isEmpty())
        showWarning(QStringLiteral("Unusable Session File Extension"), unusable);
}

void Dropvane::addExecutableRow(int index, const QString &name)
{
    selector->addRow(index, name, this);
}

int Dropvane::changeCurrentEXE()
{
    selector->choose(qobject_cast<QRadioButton *>(sender()));
    return 0;
}

// ---- recent executables

void Dropvane::loadRecentExecutables()
{
    selector->loadRecent();
}

int Dropvane::BrowseExe(QString selection)
{
    selector->executableChosen(selection);
    return 0;
}

int Dropvane::RemoveRecent()
{
    selector->removeShown();
    return 0;
}

// ---- file list

void Dropvane::buildFileListHeader()
{
    fileList->buildHeader(this);
}

void Dropvane::addFileRow(const QString &path)
{
    fileList->addFileRow(path);
}

int Dropvane::skipActivated()
{
    fileList->enableRowsByInclude();
    return 0;
}

void Dropvane::setColumnChecks(int column, bool state)
{
    fileList->setColumn(column, state);
}

int Dropvane::chkCol00(bool state)
{
    setColumnChecks(IncludeColumn, state);
    // An excluded row looks excluded, however its box was cleared.
    fileList->enableRowsByInclude();
    return 0;
}

int Dropvane::chkCol03(bool state)
{
    setColumnChecks(DisColumn, state);
    return 0;
}

int Dropvane::chkCol04(bool state)
{
    setColumnChecks(FunColumn, state);
    return 0;
}

int Dropvane::chkCol05(bool state)
{
    setColumnChecks(VecColumn, state);
    return 0;
}

int Dropvane::chkCol06(bool state)
{
    setColumnChecks(TenColumn, state);
    return 0;
}

QString Dropvane::detectFileType(QString path) const
{
    return typeDetector.detect(path);
}

// ---- file intake

void Dropvane::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    const Qt::DropAction action = dropActionFor(event->possibleActions());
    if (action == Qt::IgnoreAction)
        return;
    event->setDropAction(action);
    event->accept();
}

void Dropvane::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls())
        return;
    // Left unaccepted: the source is told that nothing was done with its data (an
    // accepted move could make a file manager delete the dropped files).
    const DroppedFiles dropped = droppedFiles(data->urls(), driveMap);
    showFileListPage();
    fileList->appendFiles(dropped.paths);
    const QString passedOver = passedOverText(dropped.folders, 0);
    if (!passedOver.isEmpty())
        statusBar()->showMessage(passedOver, passedOverShownMs);
    if (!dropped.folderPaths.isEmpty()) {
        FolderOffer::offer(
            statusBar(), dropped.folderPaths, passedOverShownMs,
            [this](const QStringList &folders) { listEdits->addFolderFiles(folders); });
    }
    if (!dropped.refused.isEmpty())
        ::showWarning(this, QStringLiteral("Can't Add Files"), refusedNamesReport(dropped.refused));
}

int Dropvane::browseFile(int index)
{
    listEdits->browse(index);
    return 0;
}

// ---- launch

int Dropvane::AcceptButton()
{
    // The host always works with the first profile, which must be its own.
    if (const std::optional<HandOffWarning> refusal = hostedProfileRefusal(profiles, hostedMode)) {
        // The host's log says what the box cannot tell it.
        Seam<StandardError>::current().write(
            programMessage(hostedProfileProblem(settingsPath, profiles, hostedMode)));
        showWarning(refusal->title, refusal->text);
        Seam<ProcessExit>::current().exit(0);
        return 0;
    }

    HandOffRequest request = selector->handOffRequest(fileList->rows());
    request.bytesOnly = true;
    const HandOffPlan plan = planHandOff(request);
    if (plan.outcome == HandOffPlan::Outcome::Refused)
        ::showWarning(nullptr, plan.warning.title, plan.warning.text, plan.warning.format);
    if (plan.outcome != HandOffPlan::Outcome::Ready)
        return 0;
    const HandOffResult result = executeHandOff(plan);
    if (result.status == HandOffResult::Status::Failed) {
        ::showWarning(nullptr, result.warning.title, result.warning.text, result.warning.format);
        if (result.exitCode >= 0)
            Seam<ProcessExit>::current().exit(result.exitCode);
        return 0;
    }
    windowPlace->rememberNow();
    Seam<ProcessExit>::current().exit(0);
    return 0;
}
