#include "Dropvane.h"
#include "ui_Dropvane.h"

#include "Dialogs.h"
#include "FileGrid.h"
#include "FileListKeys.h"
#include "FileRowBuilder.h"
#include "Images.h"
#include "PopupKeys.h"
#include "SelectorRows.h"
#include "SettingsStatus.h"
#include "WindowFit.h"
#include "batch/SettleRule.h"
#include "handoff/CommandAssembly.h"
#include "handoff/FileListSummary.h"
#include "handoff/HandOff.h"
#include "handoff/HandOffPreview.h"
#include "intake/FileIntake.h"
#include "intake/FolderWalk.h"
#include "recent/ProfileLabel.h"
#include "recent/RecentExecutables.h"
#include "recent/RecentRows.h"
#include "recent/SelectorBoxes.h"
#include "recent/WindowState.h"
#include "series/NaturalOrder.h"
#include "series/NumberedSeries.h"
#include "series/SeriesRows.h"
#include "settings/SettingsLoad.h"
#include "system/AppEnvironment.h"
#include "system/ExitCodes.h"
#include "system/MappedDrives.h"
#include "system/Platform.h"
#include "system/Process.h"
#include "system/ScreenPlace.h"
#include "system/StandardStreams.h"
#include "system/Version.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalMapper>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <numeric>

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

// Where the window remembers its own choices: beside Recent.xml, so that each
// user folder (and each test's) has its own.
QString windowSettingsPath(const QString &sessionDir)
{
    return sessionDir + QStringLiteral("Dropvane.ini");
}
const QString groupingKey = QStringLiteral("series/group");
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
    fileRowBuilder = new FileRowBuilder(
        ui->MF_QW_FileListRows,
        [this](const QueuedFileRow &row, bool hidden) { makeFileRow(row, hidden); }, this);
    connect(fileRowBuilder, &FileRowBuilder::progressed, this, &Dropvane::showRowsProgress);
    // The window's size follows the rows once they show.
    connect(fileRowBuilder, &FileRowBuilder::shown, this, [this] {
        rowsAddedSinceRefresh = true;
        scheduleFileListRefresh();
    });
    // A screenful of rows, one text line each at most.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        rowsMadeAtOnce = qMax(rowsMadeAtOnce, screen->availableGeometry().height() /
                                                  qMax(1, fontMetrics().height()));
    lastDir = firstDialogFolder(QDir::currentPath(), appDir, QDir::homePath());
    groupingOn =
        QSettings(windowSettingsPath(sessionDir), QSettings::IniFormat).value(groupingKey).toBool();
    setWindowTitle(windowTitleText());
    loadSettings();
    // Hosted mode builds no rows.
    fitSelectorToRows(ui->MF_QSA_ExeLists, ui->MF_QGL_ExeLists->count() / selectorColumns);
    loadRecentExecutables();
    buildFileListHeader();
    applyHostedMode();
    setUpKeysAndActions();
    showSettingsStatus();
    setUpPreview();
    fitToScreenOnFirstShow(this);
    restoreRememberedState();
}

// The profile last chosen and where the window stood, remembered per settings
// file; a place is taken back only where the window fits a screen there is now.
void Dropvane::restoreRememberedState()
{
    if (settingsPath.isEmpty())
        return;
    windowState = std::make_unique<WindowStateStore>(windowSettingsPath(sessionDir), settingsPath);
    QString problem;
    const RememberedWindow remembered = windowState->read(&problem);
    if (!problem.isEmpty())
        Seam<StandardError>::current().write(QStringLiteral("dropvane: ") + problem +
                                             QLatin1Char('\n'));
    QStringList labels;
    for (int i = 0; i < profiles.size(); ++i)
        labels.append(profileLabel(i, profiles.at(i).name));
    const int row = rememberedProfileRow(labels, remembered.profileLabel, hostedMode);
    if (row > 0) {
        if (auto *radio = qobject_cast<QRadioButton *>(selectorWidget(ui->MF_QGL_ExeLists, row, 0)))
            radio->click();
    }
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    if (!remembered.geometry.isNull() &&
        fitsOnAScreen(remembered.geometry, windowFrame(this), screens))
        setGeometry(remembered.geometry);

    // The place is written once the window has come to rest, not at every step.
    geometryTimer = new QTimer(this);
    geometryTimer->setSingleShot(true);
    geometryTimer->setInterval(400);
    connect(geometryTimer, &QTimer::timeout, this,
            [this] { windowState->rememberGeometry(geometry()); });
}

void Dropvane::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (geometryTimer && isVisible())
        geometryTimer->start();
}

void Dropvane::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (geometryTimer && isVisible())
        geometryTimer->start();
}

Dropvane::~Dropvane()
{
    // Without its senders' connections to walk, the mapper's teardown stays linear
    // in the number of file rows; nor does the keyboard watch rows being deleted.
    delete fileListKeys;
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

// A place not written yet is written before the process ends.
void Dropvane::rememberPlaceNow()
{
    if (geometryTimer && geometryTimer->isActive()) {
        geometryTimer->stop();
        windowState->rememberGeometry(geometry());
    }
}

int Dropvane::CancelButton()
{
    rememberPlaceNow();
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
        // The host's selector is hidden: rows would cost time and memory for nothing.
        if (!hostedMode)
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
    const QString label = profileLabel(index, name);
    const SelectorRow row = addSelectorRow(ui->MF_QGL_ExeLists, index, label, browseItem);
    if (index == 0) {
        // Checked before it is connected, so no slot runs.
        currentProfileLabel = label;
        currentProfile = 0;
    }
    connect(row.radio, SIGNAL(clicked()), this, SLOT(changeCurrentEXE()));
    connect(row.executables, SIGNAL(textActivated(QString)), this, SLOT(BrowseExe(QString)));
    connect(row.remove, SIGNAL(clicked()), this, SLOT(RemoveRecent()));
}

int Dropvane::changeCurrentEXE()
{
    auto *radio = qobject_cast<QRadioButton *>(sender());
    if (!radio)
        return 0;
    // The shown text may be cut short; the row leads back to the whole label.
    QGridLayout *grid = ui->MF_QGL_ExeLists;
    int radioRow = -1, radioColumn = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(radio), &radioRow, &radioColumn, &rowSpan, &columnSpan);
    if (radioRow < 0 || radioRow >= profiles.size())
        return 0;
    // A lone radio button is in no exclusive group, and a click would uncheck it.
    radio->setChecked(true);
    currentProfile = radioRow;
    currentProfileLabel = profileLabel(radioRow, profiles.at(radioRow).name);
    if (windowState && !hostedMode)
        windowState->rememberProfile(currentProfileLabel);

    for (int row = 0; row < profiles.size(); ++row) {
        for (int column = 1; column < selectorColumns; ++column) {
            if (QWidget *widget = selectorWidget(grid, row, column))
                widget->setEnabled(row == currentProfile);
        }
    }
    updateAcceptButton();
    // The rows that give no line depend on the profile.
    scheduleFileListRefresh();
    return 0;
}

QStringList Dropvane::profileNames() const
{
    QStringList names;
    names.reserve(profiles.size());
    for (const ExecutableProfile &profile : profiles)
        names.append(profile.name);
    return names;
}

const ExecutableProfile *Dropvane::workingProfile() const
{
    const int index = workingProfileIndex(profiles, currentProfile, hostedMode);
    return index >= 0 ? &profiles.at(index) : nullptr;
}

QComboBox *Dropvane::executableCombo(int row) const
{
    return qobject_cast<QComboBox *>(selectorWidget(ui->MF_QGL_ExeLists, row, 1));
}

QComboBox *Dropvane::currentExecutableCombo() const
{
    return executableCombo(currentProfile);
}

// OK starts the executable the current row shows, so it is usable only then.
void Dropvane::updateAcceptButton()
{
    const QComboBox *combo = currentExecutableCombo();
    ui->BF_QPB_AcceptButton->setEnabled(combo && namesExecutable(combo->currentText()));
}

// ---- recent executables

QString Dropvane::recentExecutablesFile() const
{
    return recentExecutablesPath(sessionDir);
}

void Dropvane::loadRecentExecutables()
{
    fillingCombos = true;
    recentStore = RecentExecutablesStore(recentExecutablesFile());
    const RecentExecutablesFile store = recentStore.load();
    recentExecutables = store.recent;
    // The first save would drop what could not be read, so the store keeps the
    // file aside first. In hosted mode the selector is hidden and nothing is saved.
    if (!store.fault.isEmpty() && !hostedMode) {
        showWarning(
            QStringLiteral("Damaged Recent XML file"),
            damagedRecentReport(recentStore.path(), store.fault, recentStore.nextBackupPath()));
    }
    fillExecutableCombos(QString(), -1);
    fillingCombos = false;

    // In hosted mode the selector is hidden and OK does not need an executable.
    if (!hostedMode)
        updateAcceptButton();
}

// Every row's box shows what recentExecutables holds for it (see shownItemIndex
// for the item each shows; wanted and position concern the current row). Labels
// follow their profile's name; one that fills no row (a profile since removed)
// stays in the store.
void Dropvane::fillExecutableCombos(const QString &currentRowShows, int currentRowPosition)
{
    const bool wasFilling = fillingCombos;
    fillingCombos = true;
    const QHash<int, QStringList> byRow = recentExecutablesByRow(recentExecutables, profileNames());
    for (int row = 0; row < profiles.size(); ++row) {
        QComboBox *combo = executableCombo(row);
        if (!combo)
            continue;
        const QStringList executables = byRow.value(row);
        QStringList items;
        for (int i = 0; i < combo->count() - 1; ++i)
            items.append(combo->itemText(i));
        const QString shown = combo->currentText();
        if (items != executables) {
            combo->clear();
            combo->addItems(executables);
            combo->addItem(browseItem);
        }
        combo->setCurrentIndex(
            row == currentProfile
                ? shownItemIndex(executables, shown, currentRowShows, currentRowPosition)
                : shownItemIndex(executables, shown));
    }
    fillingCombos = wasFilling;
}

// Makes one change to Recent.xml as the file is now (other instances may have
// changed it since), and shows what the file then holds.
void Dropvane::saveRecentExecutables(const RecentChange &change)
{
    const QComboBox *combo = currentExecutableCombo();
    QStringList shown;
    for (int i = 0; combo && i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    const SelectorChange after =
        selectorAfterChange(recentExecutables, change, recentStore.apply(change),
                            recentStore.path(), shown, combo ? combo->currentIndex() : 0);
    recentExecutables = after.recent;
    if (!after.failure.isEmpty())
        ::showWarning(this, QStringLiteral("Can't Save Recent XML file"), after.failure);
    fillExecutableCombos(after.wanted, after.position);
}

int Dropvane::BrowseExe(QString selection)
{
    if (fillingCombos)
        return 0;
    QComboBox *combo = currentExecutableCombo();
    if (!combo)
        return 0;

    if (selection == browseItem) {
        const QString chosen = Seam<FileDialogs>::current().getOpenFileName(
            {this, QStringLiteral("Please select Keldra Executable.."), lastDir,
             Platform::executableFileFilter(), QString()});
        if (chosen.isEmpty()) {
            updateAcceptButton();
            return 0;
        }
        // One already listed is not added again: the box stays on the Browse item.
        const std::optional<RecentChange> change = rememberExecutable(
            recentExecutables, currentProfileLabel, QFileInfo(chosen).absoluteFilePath());
        if (change)
            saveRecentExecutables(*change);
    }

    const QString shown = combo->currentText();
    if (namesExecutable(shown)) {
        // Shown from the entries of an older label of this row: keep it under the
        // current one too.
        if (const auto change = rememberExecutable(recentExecutables, currentProfileLabel, shown))
            saveRecentExecutables(*change);
    }
    updateAcceptButton();
    return 0;
}

int Dropvane::RemoveRecent()
{
    QComboBox *combo = currentExecutableCombo();
    if (!combo || !namesExecutable(combo->currentText()))
        return 0;

    QStringList shown;
    for (int i = 0; i < combo->count() - 1; ++i)
        shown.append(combo->itemText(i));
    const std::optional<RecentChange> change =
        removalOfShown(recentExecutables, currentProfileLabel, currentProfile, profileNames(),
                       shown, combo->currentIndex());
    if (change)
        saveRecentExecutables(*change);
    else
        combo->removeItem(combo->currentIndex());
    updateAcceptButton();
    return 0;
}

// ---- file list

void Dropvane::buildFileListHeader()
{
    connect(browseMapper, SIGNAL(mappedInt(int)), this, SLOT(browseFile(int)));
    // The switches are set before they are connected, so no slot runs.
    const FileGridHeader header =
        addFileGridHeader(ui->MF_QGL_FileList, ui->MF_QW_FileListRows, nextFileRow);
    connect(header.include, SIGNAL(toggled(bool)), this, SLOT(chkCol00(bool)));
    connect(header.categories[0], SIGNAL(toggled(bool)), this, SLOT(chkCol03(bool)));
    connect(header.categories[1], SIGNAL(toggled(bool)), this, SLOT(chkCol04(bool)));
    connect(header.categories[2], SIGNAL(toggled(bool)), this, SLOT(chkCol05(bool)));
    connect(header.categories[3], SIGNAL(toggled(bool)), this, SLOT(chkCol06(bool)));
    ++nextFileRow;
}

void Dropvane::addFileRow(const QString &path)
{
    QueuedFileRow row;
    if (path == browseItem) {
        row.typeIndex = int(fileTypeNames.size()) - 1;
        queueRow(row);
        return;
    }
    row.path = path;
    // A type that no entry declares: the box shows its first item.
    row.typeIndex = newRowTypeIndex(fileTypeNames, detectFileType(path));
    addRow(QFileInfo(path), nullptr, row);
    if (groupingOn)
        scheduleRegroup();
}

// A file row after the others, with its file (a series row: its first file).
void Dropvane::addRow(const QFileInfo &file, const std::shared_ptr<const FileGroup> &series,
                      const QueuedFileRow &row)
{
    files.append(file);
    rowSeries.append(series);
    lastDir = file.absolutePath();
    queueRow(row);
}

void Dropvane::queueRow(const QueuedFileRow &row)
{
    // The counts and the title take in every row at once, made or not.
    scheduleFileListRefresh();
    // What fills the first screen is made at once; the other rows follow from the
    // event loop, after the first paint.
    if (fileRowBuilder->size() == 0 && nextFileRow - 1 < rowsMadeAtOnce) {
        fileRowBuilder->makeNow(row);
        return;
    }
    // The placeholder row comes back after the last file row: meanwhile its
    // button would stand for a row that is not there yet.
    if (hasPlaceholderRow) {
        removeFileGridPlaceholderRow(ui->MF_QGL_FileList, nextFileRow);
        hasPlaceholderRow = false;
    }
    fileRowBuilder->append(row);
}

// Puts the widgets of a row into the grid after the rows made before it, hidden
// when told; a file row's file is the next one of files.
void Dropvane::makeFileRow(const QueuedFileRow &queued, bool hidden)
{
    const bool placeholder = queued.isPlaceholder();
    QGridLayout *grid = ui->MF_QGL_FileList;
    removeLastFileGridItem(grid); // the spacer
    if (hasPlaceholderRow) {
        for (int column = 0; column < FileColumnCount; ++column)
            removeLastFileGridItem(grid);
    }

    if (!rowSizes.isValid())
        rowSizes = measureFileGridRow(ui->MF_QW_FileListRows, fileTypeNames);
    FileGridRowContent content;
    content.typeNames = fileTypeNames;
    content.typeIndex = queued.typeIndex;
    content.sizes = rowSizes;
    content.hidden = hidden;
    content.include = queued.include;
    std::copy(std::begin(queued.switches), std::end(queued.switches), content.switches);
    if (placeholder) {
        content.buttonText = browseItem;
        content.toolTip = tr("Pick more files to add");
    } else {
        const QFileInfo &file = files.at(nextFileRow - 1);
        if (const std::shared_ptr<const FileGroup> &series = rowSeries.at(nextFileRow - 1)) {
            content.buttonText = groupRowText(*series);
            content.toolTip = QDir::toNativeSeparators(groupToolTip(*series));
        } else {
            content.buttonText = file.fileName();
            content.toolTip = QDir::toNativeSeparators(file.absoluteFilePath());
        }
        // Marked as it is made, not after it shows (see addFileGridRow).
        const ExecutableProfile *profile = workingProfile();
        content.withoutCommands =
            withoutCommandsMark(profile, fileTypeNames.value(queued.typeIndex));
    }
    // A row that waited keeps what was switched meanwhile; the switches are set
    // before they are connected, so no slot runs.
    const FileGridRow row = addFileGridRow(grid, ui->MF_QW_FileListRows, nextFileRow, content);

    const int mappingId = nextFileRow;
    if (placeholder) {
        hasPlaceholderRow = true;
    } else {
        hasPlaceholderRow = false;
        ++nextFileRow;
    }
    // By member, not by signature: the signatures would be parsed for every row.
    connect(row.button, &QPushButton::clicked, browseMapper, qOverload<>(&QSignalMapper::map));
    browseMapper->setMapping(row.button, mappingId);
    connect(row.include, &QCheckBox::clicked, this, &Dropvane::skipActivated);
    connect(row.type, &QComboBox::currentIndexChanged, this, &Dropvane::scheduleFileListRefresh);
    if (fileListKeys)
        fileListKeys->watchRow(mappingId);
    // Rows made hidden come in when they show.
    if (!hidden) {
        rowsAddedSinceRefresh = true;
        scheduleFileListRefresh();
    }
}

// What row i of files says, whether its widgets are made or still waiting;
// without its paths unless asked.
FileSnapshot Dropvane::fileSnapshot(int i, bool withPaths, bool evenHidden) const
{
    const int made = nextFileRow - 1;
    // Rows made in the background stay hidden until all are made.
    evenHidden = evenHidden || fileRowBuilder->hasHiddenRows();
    FileSnapshot snapshot =
        i >= made ? queuedFileSnapshot(fileRowBuilder->at(i - made), fileTypeNames,
                                       withPaths ? &files.at(i) : nullptr)
        : withPaths
            ? readFileGridRow(ui->MF_QGL_FileList, i + 1, fileTypeNames, files.at(i), evenHidden)
            : readFileGridRowSwitches(ui->MF_QGL_FileList, i + 1, fileTypeNames, evenHidden);
    snapshot.series = rowSeries.at(i);
    return snapshot;
}

// While rows are being made, the status line says how far it got. New rows
// come marked, and the counts took every row in from the start.
void Dropvane::showRowsProgress(int made, int total)
{
    const QString text = rowsProgressText(made, total);
    if (!text.isEmpty())
        statusBar()->showMessage(text);
    else
        statusBar()->clearMessage();
}

int Dropvane::skipActivated()
{
    enableFileGridRowsByInclude(ui->MF_QGL_FileList);
    scheduleFileListRefresh();
    return 0;
}

void Dropvane::setColumnChecks(int column, bool state)
{
    setFileGridColumn(ui->MF_QGL_FileList, column, state);
    fileRowBuilder->setColumn(column, state);
}

int Dropvane::chkCol00(bool state)
{
    setColumnChecks(IncludeColumn, state);
    // An excluded row looks excluded, however its box was cleared.
    enableFileGridRowsByInclude(ui->MF_QGL_FileList);
    scheduleFileListRefresh();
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
    const QString type = typeDetector.detect(path);
    // A pattern that backtracks without end is cut short and matches nothing; the
    // user hears of it once, after the batch of rows that met it.
    if (typeDetector.overBoundNews()) {
        QMetaObject::invokeMethod(
            const_cast<Dropvane *>(this),
            [this] {
                ::showWarning(const_cast<Dropvane *>(this),
                              QStringLiteral("File Type Pattern Too Slow"),
                              slowPatternsReport(typeDetector.patternsOverBound()));
            },
            Qt::QueuedConnection);
    }
    return type;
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
    const DroppedFiles dropped = droppedFiles(data->urls(), driveMap);
    showFileListPage();
    appendFiles(dropped.paths);
    const QString passedOver = passedOverText(dropped.folders, dropped.notLocal);
    if (!passedOver.isEmpty())
        statusBar()->showMessage(passedOver, passedOverShownMs);
    if (!dropped.folderPaths.isEmpty())
        offerDroppedFolders(dropped.folderPaths);
    if (!dropped.refused.isEmpty())
        ::showWarning(this, QStringLiteral("Can't Add Files"), refusedNamesReport(dropped.refused));
    // Left unaccepted: the source is told that nothing was done with its data (an
    // accepted move could make a file manager delete the dropped files).
}

int Dropvane::browseFile(int index)
{
    QGridLayout *grid = ui->MF_QGL_FileList;
    if (index < 1 || grid->count() < fileGridIndex(index, TypeColumn) + 1)
        return 0;
    auto *button = qobject_cast<QPushButton *>(fileGridWidget(grid, index, NameColumn));
    auto *type = qobject_cast<QComboBox *>(fileGridWidget(grid, index, TypeColumn));
    if (!button || !type)
        return 0;

    const bool placeholder = index > files.size();
    const FileDialogStart start =
        fileDialogStart(placeholder ? lastDir : files.at(index - 1).absolutePath(),
                        fileDialogFilters, placeholder ? -1 : type->currentIndex());
    const OpenFileRequest request{this, QStringLiteral("Select File to Open.."), start.directory,
                                  start.filter, start.selectedFilter};

    if (placeholder) {
        // Several files at once, added in the dialog's order as a drop adds them.
        appendFiles(Seam<FileDialogs>::current().getOpenFileNames(request));
        return 0;
    }
    const QString chosen = Seam<FileDialogs>::current().getOpenFileName(request);
    if (chosen.isEmpty())
        return 0;
    const QFileInfo file(chosen);
    files[index - 1] = file;
    // A series row replaced by one file is a row of that file.
    rowSeries[index - 1] = nullptr;
    showFileGridName(button, file.fileName(), QDir::toNativeSeparators(file.absoluteFilePath()));
    type->setCurrentIndex(replacedRowTypeIndex(fileTypeNames, detectFileType(chosen)));
    scheduleFileListRefresh();
    return 0;
}

// Adds files after the last file row, then the placeholder row, in one batch.
// Called with no files it still brings the placeholder row back.
void Dropvane::appendFiles(const QStringList &paths)
{
    // The placeholder row is there, or waits after the rows still to be made.
    if (paths.isEmpty() && (hasPlaceholderRow || fileRowBuilder->size() > 0))
        return;
    showFileListPage();
    {
        const RowBatch batch(ui->MF_QW_FileListRows);
        for (const QString &path : paths)
            addFileRow(path);
        addFileRow(browseItem);
    }
    fileRowBuilder->showMade();
}

// ---- adding and editing files without a drag

void Dropvane::addFiles()
{
    const FileDialogStart start = fileDialogStart(lastDir, fileDialogFilters, -1);
    const QStringList chosen = Seam<FileDialogs>::current().getOpenFileNames(
        {this, QStringLiteral("Select Files to Add.."), start.directory, start.filter,
         start.selectedFilter});
    if (!chosen.isEmpty())
        appendFiles(chosen);
}

void Dropvane::includeAllRows()
{
    QCheckBox *header =
        qobject_cast<QCheckBox *>(fileGridWidget(ui->MF_QGL_FileList, 0, IncludeColumn));
    if (header && !header->isChecked())
        header->setChecked(true); // through chkCol00
    else
        chkCol00(true);
}

void Dropvane::excludeAllRows()
{
    QCheckBox *header =
        qobject_cast<QCheckBox *>(fileGridWidget(ui->MF_QGL_FileList, 0, IncludeColumn));
    if (header && header->isChecked())
        header->setChecked(false); // through chkCol00
    else
        chkCol00(false);
}

void Dropvane::removeExcludedRows()
{
    QList<int> kept;
    const int made = nextFileRow - 1;
    for (int i = 0; i < files.size(); ++i) {
        if (i >= made) {
            if (fileRowBuilder->at(i - made).include)
                kept.append(i);
            continue;
        }
        const auto *include = qobject_cast<const QCheckBox *>(
            fileGridWidget(ui->MF_QGL_FileList, i + 1, IncludeColumn));
        if (include && include->isChecked())
            kept.append(i);
    }
    if (kept.size() != files.size())
        keepFileRows(kept);
}

void Dropvane::clearList()
{
    keepFileRows({}, false);
    // Back to where a list starts: nothing in it, the drop page showing.
    ui->DVN_SW_MainPage->setCurrentIndex(0);
}

// ---- order and series

// Natural order of the rows' paths; the placeholder row stays last.
void Dropvane::sortByName()
{
    QStringList paths;
    paths.reserve(files.size());
    for (const QFileInfo &file : std::as_const(files))
        paths.append(file.absoluteFilePath());
    const QList<int> order = naturalOrder(paths);
    bool unchanged = true;
    for (int i = 0; i < order.size() && unchanged; ++i)
        unchanged = order.at(i) == i;
    if (!unchanged)
        keepFileRows(order);
}

void Dropvane::moveCurrentRowUp()
{
    moveCurrentRow(-1);
}

void Dropvane::moveCurrentRowDown()
{
    moveCurrentRow(1);
}

// The row the keyboard is on trades places with its neighbour, and keeps the
// focus; the placeholder row stays last.
void Dropvane::moveCurrentRow(int step)
{
    const int from = fileListKeys->currentRow() - 1; // below the header
    const int to = from + step;
    if (from < 0 || from >= files.size() || to < 0 || to >= files.size())
        return;
    QList<int> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::swap(order[from], order[to]);
    const QWidget *focus = QApplication::focusWidget();
    int column = NameColumn;
    for (int c = 0; c < FileColumnCount; ++c) {
        if (focus && fileGridWidget(ui->MF_QGL_FileList, from + 1, c) == focus)
            column = c;
    }
    keepFileRows(order);
    fileListKeys->makeRowCurrent(to + 1);
    if (QWidget *widget = fileGridWidget(ui->MF_QGL_FileList, to + 1, column))
        widget->setFocus(Qt::OtherFocusReason);
}

// The rows as they are, made again from data: a batch, linear in the rows.
void Dropvane::replaceRows(const QList<FileSnapshot> &rows)
{
    keepFileRows({}, false);
    {
        const RowBatch batch(ui->MF_QW_FileListRows);
        for (const FileSnapshot &snapshot : rows) {
            QueuedFileRow row;
            row.path = snapshot.filePath;
            row.typeIndex = int(fileTypeNames.indexOf(snapshot.typeName));
            row.include = snapshot.include;
            row.switches[0] = snapshot.dis;
            row.switches[1] = snapshot.fun;
            row.switches[2] = snapshot.vec;
            row.switches[3] = snapshot.ten;
            addRow(QFileInfo(snapshot.filePath), snapshot.series, row);
        }
        addFileRow(browseItem);
    }
    fileRowBuilder->showMade();
}

void Dropvane::setGrouping(bool on)
{
    groupingOn = on;
    QSettings settings(windowSettingsPath(sessionDir), QSettings::IniFormat);
    settings.setValue(groupingKey, on);
}

void Dropvane::groupSeries()
{
    setGrouping(true);
    regroupRows();
}

void Dropvane::ungroupSeries()
{
    setGrouping(false);
    if (std::none_of(rowSeries.cbegin(), rowSeries.cend(),
                     [](const auto &series) { return series; }))
        return;
    replaceRows(ungroupedRows(fileSnapshots(true)));
}

// Files that came in while grouping is on join series after the batch.
void Dropvane::scheduleRegroup()
{
    if (regroupPending)
        return;
    regroupPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            regroupPending = false;
            if (groupingOn)
                regroupRows();
        },
        Qt::QueuedConnection);
}

void Dropvane::regroupRows()
{
    const QList<FileSnapshot> rows = fileSnapshots(true);
    const SettledRows settled =
        settledRows(groupedRows(rows), settleSecondsOf(windowSettingsPath(sessionDir)),
                    QDateTime::currentDateTime(), HeldBack::Excluded);
    // Nothing new to group: the rows, their widgets and the focus stay.
    if (settled.rows.size() != rows.size() || !settled.told.isEmpty())
        replaceRows(settled.rows);
    if (!settled.told.isEmpty())
        statusBar()->showMessage(settled.told.join(QStringLiteral("; ")), passedOverShownMs);
}

void Dropvane::addFolder()
{
    const QString folder = Seam<FileDialogs>::current().getExistingDirectory(
        {this, QStringLiteral("Select Folder to Add.."), lastDir, QString(), QString()});
    if (!folder.isEmpty())
        addFolderFiles({folder});
}

// The files of the folders that a declared type claims come in; the status line
// says how many, how many no type claimed, and what was passed over.
void Dropvane::addFolderFiles(const QStringList &folders)
{
    QStringList claimed;
    int unclaimed = 0;
    QStringList passedOver;
    const auto claims = [this](const QString &name) {
        return fileTypeNames.contains(detectFileType(name));
    };
    for (const QString &folder : folders) {
        const FolderWalk walk = walkFolder(folder, claims);
        claimed += walk.claimed;
        unclaimed += walk.unclaimed;
        for (const PassedOver &item : walk.passedOver)
            passedOver.append(passedOverText(item));
    }
    if (!claimed.isEmpty())
        appendFiles(claimed);
    const auto files = [](qsizetype count) {
        return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
    };
    QString text = files(claimed.size()) + QStringLiteral(" added");
    if (unclaimed > 0)
        text += QStringLiteral("; %1 of no declared type left out").arg(files(unclaimed));
    if (!passedOver.isEmpty()) {
        text += QStringLiteral("; ") + passedOver.mid(0, 3).join(QStringLiteral("; "));
        if (passedOver.size() > 3)
            text += QStringLiteral(" and %1 more passed over").arg(passedOver.size() - 3);
    }
    statusBar()->showMessage(text, passedOverShownMs);
}

// Beside what a drop passed over, a link that adds the dropped folders' files.
void Dropvane::offerDroppedFolders(const QStringList &folders)
{
    if (!folderOffer) {
        folderOffer = new QLabel(this);
        folderOffer->setObjectName(QStringLiteral("folderOffer"));
        folderOffer->setTextFormat(Qt::RichText);
        folderOffer->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                             Qt::LinksAccessibleByKeyboard);
        // Beside the message, which would hide a widget of its own side.
        statusBar()->insertPermanentWidget(0, folderOffer);
        folderOfferTimer = new QTimer(this);
        folderOfferTimer->setSingleShot(true);
        connect(folderOfferTimer, &QTimer::timeout, folderOffer, &QLabel::hide);
        connect(folderOffer, &QLabel::linkActivated, this, [this] {
            folderOffer->hide();
            addFolderFiles(offeredFolders);
        });
    }
    offeredFolders = folders;
    folderOffer->setText(
        QStringLiteral("<a href=\"add\">") +
        (folders.size() == 1
             ? QStringLiteral("Add the folder's files")
             : QStringLiteral("Add the files of the %1 folders").arg(folders.size())) +
        QStringLiteral("</a>"));
    folderOffer->show();
    folderOfferTimer->start(passedOverShownMs);
}

// Keeps the file rows of the files at the given indices, in their order, and
// deletes the others. The rows are numbered anew from 1, as if added in that
// order; the placeholder row stays last unless told otherwise.
void Dropvane::keepFileRows(const QList<int> &kept, bool keepPlaceholder)
{
    // Rows made keep their widgets, and waiting rows wait on, as long as no
    // waiting row is to come before a made one.
    int made = nextFileRow - 1;
    const auto waitingFirst = std::adjacent_find(
        kept.cbegin(), kept.cend(), [made](int a, int b) { return a >= made && b < made; });
    if (waitingFirst != kept.cend()) {
        fileRowBuilder->makeAll();
        made = nextFileRow - 1;
    }
    QList<int> keptMade;
    QList<int> keptWaiting;
    for (int index : kept) {
        if (index < made)
            keptMade.append(index);
        else
            keptWaiting.append(index - made);
    }

    const RowBatch batch(ui->MF_QW_FileListRows);
    fileListKeys->beginChange();
    const QList<QPushButton *> buttons =
        keepFileGridRows(ui->MF_QGL_FileList, made, hasPlaceholderRow, keptMade, keepPlaceholder);
    for (int i = 0; i < buttons.size(); ++i)
        browseMapper->setMapping(buttons.at(i), i + 1);
    fileRowBuilder->keep(keptWaiting, keepPlaceholder);
    QList<QFileInfo> keptFiles;
    QList<std::shared_ptr<const FileGroup>> keptSeries;
    keptFiles.reserve(kept.size());
    keptSeries.reserve(kept.size());
    for (int index : kept) {
        keptFiles.append(files.at(index));
        keptSeries.append(rowSeries.at(index));
    }
    files = keptFiles;
    rowSeries = keptSeries;
    nextFileRow = int(keptMade.size()) + 1;
    hasPlaceholderRow = hasPlaceholderRow && keepPlaceholder;
    fileListKeys->endChange();
    scheduleFileListRefresh();
}

// Counts, marks and the window's size follow the rows, once per batch of changes.
void Dropvane::scheduleFileListRefresh()
{
    if (fileListRefreshPending)
        return;
    fileListRefreshPending = true;
    QMetaObject::invokeMethod(this, &Dropvane::refreshFileList, Qt::QueuedConnection);
}

void Dropvane::refreshFileList()
{
    fileListRefreshPending = false;
    const ExecutableProfile *profile = workingProfile();
    QList<FileSnapshot> rows;
    rows.reserve(files.size());
    // A file named that does not exist is marked and counted, not refused: the
    // program may make it. Each is looked at once, when it comes in.
    QList<bool> missing;
    missing.reserve(files.size());
    for (int i = 0; i < files.size(); ++i) {
        rows.append(fileSnapshot(i, false, true));
        // A series row's members were found in a folder listing.
        missing.append(!rowSeries.value(i) && !files.at(i).exists());
    }
    const FileListSummary summary = summarizeFileList(rows, profile, missing);
    ui->MF_QGB_MainList->setTitle(fileListTitle(summary));
    markFileGridTypes(ui->MF_QGL_FileList, summary, rows.mid(0, nextFileRow - 1),
                      profile ? profile->name : QString());
    markFileGridNames(ui->MF_QGL_FileList, missing.mid(0, nextFileRow - 1));
    // A window that shows grows with the rows added, up to the screen.
    if (rowsAddedSinceRefresh && isVisible())
        growToFit(this);
    rowsAddedSinceRefresh = false;
}

// ---- keys, actions and the status line

// Enter presses OK and Escape Cancel wherever the focus is, as in a dialog, but
// only for keys that no widget took: an open list (a combo box's, a menu) keeps
// its Enter and Escape (see keepKeysInOpenLists), so they never hand over or
// quit by surprise. Enter on a focused button (not a switch) presses it, as
// Space does.
void Dropvane::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            button && !button->isCheckable() && isAncestorOf(button) && button->isEnabled()) {
            button->click();
        } else if (ui->DVN_SW_MainPage->currentIndex() == 1 &&
                   ui->BF_QPB_AcceptButton->isEnabled()) {
            ui->BF_QPB_AcceptButton->click();
        }
        return;
    case Qt::Key_Escape:
        ui->BF_QPB_CancelButton->click();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void Dropvane::setUpKeysAndActions()
{
    QPushButton *ok = ui->BF_QPB_AcceptButton;
    QPushButton *cancel = ui->BF_QPB_CancelButton;
    ok->setToolTip(tr("Hand the files over to the program (Enter)"));
    cancel->setToolTip(tr("Quit without handing anything over (Escape)"));

    // Enter and Escape: see keyPressEvent; those of an open list stay there.
    keepKeysInOpenLists(this);

    connect(ui->MP01_QPB_AddFiles, &QPushButton::clicked, this, &Dropvane::addFiles);
    const auto action = [this](const QString &text, const QKeySequence &keys, auto slot) {
        auto *item = new QAction(text, this);
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        connect(item, &QAction::triggered, this, slot);
        addAction(item);
        ui->MF_QSA_FileList->addAction(item);
        return item;
    };
    action(tr("Add Files..."), QKeySequence::Open, &Dropvane::addFiles);
    action(tr("Include All Rows"), QKeySequence(Qt::CTRL | Qt::Key_A), &Dropvane::includeAllRows);
    action(tr("Exclude All Rows"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
           &Dropvane::excludeAllRows);
    action(tr("Remove Excluded Rows"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
           &Dropvane::removeExcludedRows);
    action(tr("Clear List"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
           &Dropvane::clearList);
    connect(ui->MP01_QPB_AddFolder, &QPushButton::clicked, this, &Dropvane::addFolder);
    action(tr("Add Folder..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
           &Dropvane::addFolder);
    action(tr("Sort by Name"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
           &Dropvane::sortByName);
    action(tr("Move Row Up"), QKeySequence(Qt::ALT | Qt::Key_Up), &Dropvane::moveCurrentRowUp);
    action(tr("Move Row Down"), QKeySequence(Qt::ALT | Qt::Key_Down),
           &Dropvane::moveCurrentRowDown);
    action(tr("Group Series"), QKeySequence(Qt::CTRL | Qt::Key_G), &Dropvane::groupSeries);
    action(tr("Ungroup Series"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
           &Dropvane::ungroupSeries);
    setUpBatchActions();
    ui->MF_QSA_FileList->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The header stays in view while the rows scroll under it.
    ui->MF_QSA_FileList->keepFirstRowInView(ui->MF_QGL_FileList);

    // The list by keyboard: Tab comes in from Cancel and goes on to the selector.
    QWidget *after = nullptr;
    after = selectorWidget(ui->MF_QGL_ExeLists, 0, 0);
    fileListKeys = new FileListKeys(ui->MF_QGL_FileList, cancel, after, this);
    fileListKeys->setBeforeLeavingRows([this] { fileRowBuilder->makeAll(); });
    fileListKeys->setMoveRow([this](int step) { moveCurrentRow(step); });
    for (int row = 0; row < nextFileRow + (hasPlaceholderRow ? 1 : 0); ++row)
        fileListKeys->watchRow(row);

    // Where the focus is shows from the start, not only after the first Tab.
    showFocusFromTheStart(this);

    // Without profiles the selector says why, rather than standing empty.
    if (profiles.isEmpty() && !hostedMode) {
        ui->MF_QL_NoProfiles->setText(noProfilesText(settingsPath));
    } else {
        ui->MF_QL_NoProfiles->hide();
    }
}

// One line at the bottom says which settings file is in use, and what its
// check found.
void Dropvane::showSettingsStatus()
{
    settingsStatus = new SettingsStatus(settingsPath, settingsIssues, this);
    statusBar()->addPermanentWidget(settingsStatus);
    statusBar()->setSizeGripEnabled(true);
}

// ---- launch

QList<FileSnapshot> Dropvane::fileSnapshots(bool evenHidden) const
{
    QList<FileSnapshot> snapshots;
    snapshots.reserve(files.size());
    for (int i = 0; i < files.size(); ++i)
        snapshots.append(fileSnapshot(i, true, evenHidden));
    return snapshots;
}

// The executable the current row shows; empty while it shows the Browse item.
QString Dropvane::chosenExecutable() const
{
    if (const QComboBox *combo = currentExecutableCombo())
        return executableOfItem(combo->currentText());
    // Without selector rows (hosted mode), what the row would have shown first.
    return recentExecutablesOfRow(recentExecutables, currentProfile, profileNames()).value(0);
}

// ---- preview: what OK would do, before it happens

// Ctrl+P anywhere in the window, or the menu of OK's button.
void Dropvane::setUpPreview()
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, SIGNAL(activated()), this, SLOT(showPreview()));
    auto *action = new QAction(QStringLiteral("Preview..."), ui->BF_QPB_AcceptButton);
    connect(action, SIGNAL(triggered()), this, SLOT(showPreview()));
    ui->BF_QPB_AcceptButton->addAction(action);
    ui->BF_QPB_AcceptButton->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// What OK goes on: the working profile (the host's is the first), every row,
// the executable shown.
HandOffRequest Dropvane::handOffRequest() const
{
    HandOffRequest request;
    request.profile = requestProfile(profiles, currentProfile, hostedMode);
    request.rows = fileSnapshots();
    request.hostedMode = hostedMode;
    request.executable = chosenExecutable();
    request.sessionDir = sessionDir;
    return request;
}

// Shows what OK would do now; nothing is written, deleted or started.
int Dropvane::showPreview()
{
    Seam<PreviewDialogs>::current().show(
        this, previewHandOff(handOffRequest(), currentProfileLabel,
                             hostedProfileRefusal(profiles, hostedMode)));
    return 0;
}

int Dropvane::AcceptButton()
{
    // The host always works with the first profile, which must be its own.
    if (const std::optional<HandOffWarning> refusal = hostedProfileRefusal(profiles, hostedMode)) {
        showWarning(refusal->title, refusal->text);
        Seam<ProcessExit>::current().exit(0);
        return 0;
    }

    const HandOffPlan plan = planHandOff(handOffRequest());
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
    rememberPlaceNow();
    Seam<ProcessExit>::current().exit(0);
    return 0;
}
