#include "Dropvane.h"
#include "ui_Dropvane.h"

#include "AppEnvironment.h"
#include "FileDialogs.h"
#include "Images.h"
#include "MessageBoxes.h"
#include "PathComboBox.h"
#include "Platform.h"
#include "ProcessExit.h"
#include "ProfileLabel.h"
#include "RecentExecutables.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "Version.h"
#include "WindowFit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalMapper>
#include <QUrl>

// The images live in a static library, whose resource registration the linker
// would otherwise drop; register them before main runs, as a program's own would.
static int registerImages()
{
    Q_INIT_RESOURCE(images);
    return 0;
}
static const int imagesRegistered = registerImages();

namespace {
// The last item of every executable combo box and the placeholder row's button.
const QString browseItem = QStringLiteral("Browse..");
// Room for a profile label, in characters; longer ones are cut short.
constexpr int shownLabelCharacters = 32;
// Selector rows shown at once; more scroll.
constexpr int shownSelectorRows = 8;
} // namespace

Dropvane::Dropvane(QWidget *parent) : QMainWindow(parent), ui(new Ui::Dropvane)
{
    ui->setupUi(this);
    ui->MP01_QL_Crest->setPixmap(crestPixmap());
    appDir = QCoreApplication::applicationDirPath();
    loadDriveMap();
    userProfile = userProfileFolder();
    sessionDir = sessionFolderOf(userProfile);
    const QString folderProblem = ensureFolder(sessionDir);
    if (!folderProblem.isEmpty()) {
        showWarning(QStringLiteral("Can't Write User Folder"),
                    QStringLiteral("Can't Write : %1\n%2\n\n"
                                   "Recent executables and session files cannot be saved.")
                        .arg(sessionDir, folderProblem));
    }
    version = QStringLiteral(DROPVANE_VERSION);
    hostedMode = isHostedMode(QProcessEnvironment::systemEnvironment().keys());
    ui->DVN_SW_MainPage->setCurrentIndex(0);
    nextFileRow = 0;
    files.clear();
    hasPlaceholderRow = false;
    browseMapper = new QSignalMapper(this);
    lastDir = appDir;
    setWindowTitle(windowTitleText());
    loadSettings();
    fitSelectorToRows();
    loadRecentExecutables();
    buildFileListHeader();
    applyHostedMode();
    fitToScreenOnFirstShow(this);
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
    return hostedMode ? QStringLiteral("Dropvane v%1[AM]").arg(version)
                      : QStringLiteral("Dropvane v%1[DM]").arg(version);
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
    Seam<ProcessExit>::current().exit(10);
    return 0;
}

// A warning the user must see before going on; it has no parent window, as the
// window may not be shown yet.
void Dropvane::showWarning(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    Seam<MessageBoxes>::current().exec(box);
}

// ---- mapped network drives

void Dropvane::loadDriveMap()
{
    driveMap = Platform::mappedDrives();
}

QString Dropvane::translateDrivePath(const QString &path) const
{
    return ::translateDrivePath(path, driveMap);
}

// ---- settings file and executable selector

void Dropvane::loadSettings()
{
    const QString besideExecutable =
        appDir + QStringLiteral("/xml/") + QStringLiteral("Setting.xml");
    const SettingsSource source =
        readSettingsSource({{qEnvironmentVariable("DROPVANE_SETTINGS"), true},
                            {Platform::developerSettingsFile(), false},
                            {besideExecutable, false}});

    // Every place passed over is told, and what was read in its stead.
    QStringList report;
    bool besideReported = false;
    for (const SettingsProblem &problem : source.problems) {
        report.append(QStringLiteral("Can't Open : ") + problem.path + QLatin1Char('\n') +
                      problem.reason);
        besideReported = besideReported || problem.path == besideExecutable;
    }
    if (source.path.isEmpty() && !besideReported)
        report.append(QStringLiteral("Can't Open : ") + besideExecutable);
    else if (!source.path.isEmpty() && !report.isEmpty())
        report.append(QStringLiteral("Read instead : ") + source.path);
    if (!report.isEmpty())
        showWarning(QStringLiteral("Can't Open Setting XML file"),
                    report.join(QStringLiteral("\n\n")));
    if (source.path.isEmpty())
        return;

    const Settings settings = parseSettings(source.content);
    if (!settings.error.isEmpty()) {
        showWarning(QStringLiteral("Damaged Setting XML file"),
                    QStringLiteral("%1\nline %2, column %3: %4\n\n"
                                   "Only what comes before that point was read.")
                        .arg(source.path)
                        .arg(settings.errorLine)
                        .arg(settings.errorColumn)
                        .arg(settings.error));
    }
    fileTypeNames = settings.fileTypeNames;
    fileDialogFilters = settings.fileDialogFilters;
    patternToType = settings.patternToType;
    profiles.clear();
    currentProfile = 0;
    for (const ExecutableProfile &profile : settings.profiles) {
        profiles.append(profile);
        addExecutableRow(int(profiles.size()) - 1, profile.name);
    }
}

void Dropvane::addExecutableRow(int index, const QString &name)
{
    const QString label = profileLabel(index, name);
    auto *radio = new QRadioButton;
    // Long labels are cut short on screen only: the whole label stays the key of
    // the recent executables. A "&" shows as itself, not as a shortcut mark.
    const QFontMetrics metrics = ui->MF_QGB_Executable->fontMetrics();
    const QString shown = metrics.elidedText(label, Qt::ElideRight,
                                             metrics.averageCharWidth() * shownLabelCharacters);
    radio->setText(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
    if (shown != label)
        radio->setToolTip(plainToolTip(label));
    radio->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (index == 0) {
        // Checked before it is connected, so no slot runs.
        radio->setChecked(true);
        currentProfileLabel = label;
        currentProfile = 0;
    }
    connect(radio, SIGNAL(clicked()), this, SLOT(changeCurrentEXE()));

    auto *combo = new PathComboBox;
    combo->insertItem(0, browseItem);
    combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(combo, SIGNAL(textActivated(QString)), this, SLOT(BrowseExe(QString)));

    auto *remove = new QPushButton;
    remove->setMinimumSize(30, 25);
    remove->setMaximumSize(30, 25);
    remove->setIcon(removeIcon());
    remove->setIconSize(QSize(20, 20));
    remove->setToolTip(tr("Forget this executable"));
    connect(remove, SIGNAL(clicked()), this, SLOT(RemoveRecent()));

    QGridLayout *grid = ui->MF_QGL_ExeLists;
    grid->addWidget(radio, index, 0);
    grid->addWidget(combo, index, 1);
    grid->addWidget(remove, index, 2);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 0);
    if (index != 0) {
        combo->setEnabled(false);
        remove->setEnabled(false);
    }
}

// The selector shows up to shownSelectorRows rows and scrolls past them, so that
// many profiles leave the file list its room.
void Dropvane::fitSelectorToRows()
{
    const int rows = int(profiles.size());
    QScrollArea *area = ui->MF_QSA_ExeLists;
    if (rows == 0) {
        area->setFixedHeight(0);
        return;
    }
    QWidget *content = ui->MF_QW_ExeListsRows;
    content->ensurePolished();
    const int height = content->sizeHint().height();
    const int spacing = ui->MF_QGL_ExeLists->verticalSpacing();
    const int shown = qMin(rows, shownSelectorRows);
    // Every row is as tall as the others.
    area->setFixedHeight((height + spacing) * shown / rows - spacing);
    const int scrollBar = rows > shown ? area->verticalScrollBar()->sizeHint().width() : 0;
    area->setMinimumWidth(content->minimumSizeHint().width() + scrollBar);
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

    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 1; column < grid->columnCount(); ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            if (item && item->widget())
                item->widget()->setEnabled(row == currentProfile);
        }
    }
    updateAcceptButton();
    return 0;
}

QComboBox *Dropvane::executableCombo(int row) const
{
    QLayoutItem *item = ui->MF_QGL_ExeLists->itemAtPosition(row, 1);
    return item ? qobject_cast<QComboBox *>(item->widget()) : nullptr;
}

QComboBox *Dropvane::currentExecutableCombo() const
{
    return executableCombo(currentProfile);
}

// OK starts the executable the current row shows, so it is usable only then.
void Dropvane::updateAcceptButton()
{
    const QComboBox *combo = currentExecutableCombo();
    ui->BF_QPB_AcceptButton->setEnabled(combo && combo->currentText() != browseItem);
}

// ---- recent executables

void Dropvane::loadRecentExecutables()
{
    fillingCombos = true;
    const QString path = sessionDir + QStringLiteral("/Recent.xml");
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            recentExecutables = parseRecentExecutables(file.readAll());
    } else {
        recentExecutables.clear();
        writeRecentExecutables(path, recentExecutables);
    }

    // A label whose number names no row (a profile since removed) fills nothing
    // but stays in the store.
    for (auto it = recentExecutables.cbegin(); it != recentExecutables.cend(); ++it) {
        QComboBox *combo = executableCombo(profileRowOfLabel(it.key()));
        if (!combo)
            continue;
        combo->insertItems(0, it.value());
        combo->setCurrentIndex(0);
    }
    fillingCombos = false;

    // In hosted mode the selector is hidden and OK does not need an executable.
    if (!hostedMode)
        updateAcceptButton();
}

void Dropvane::saveRecentExecutables()
{
    writeRecentExecutables(sessionDir + QStringLiteral("/Recent.xml"), recentExecutables);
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
        if (!recentExecutables.value(currentProfileLabel).contains(chosen)) {
            const QString absolute = QFileInfo(chosen).absoluteFilePath();
            recentExecutables[currentProfileLabel].prepend(absolute);
            fillingCombos = true;
            combo->insertItem(0, absolute);
            combo->setCurrentIndex(0);
            saveRecentExecutables();
            fillingCombos = false;
        }
    }

    const QString shown = combo->currentText();
    if (shown != browseItem && !recentExecutables.value(currentProfileLabel).contains(shown)) {
        // Shown from the entries of an older label of this row: keep it under the
        // current one too.
        recentExecutables[currentProfileLabel].prepend(shown);
        saveRecentExecutables();
    }
    updateAcceptButton();
    return 0;
}

int Dropvane::RemoveRecent()
{
    QComboBox *combo = currentExecutableCombo();
    if (!combo || combo->currentText() == browseItem)
        return 0;

    QStringList shown;
    for (int i = 0; i < combo->count() - 1; ++i)
        shown.append(combo->itemText(i));
    if (removeShownExecutable(recentExecutables, currentProfileLabel, shown, combo->currentIndex()))
        saveRecentExecutables();
    combo->removeItem(combo->currentIndex());
    updateAcceptButton();
    return 0;
}

// ---- file list

void Dropvane::buildFileListHeader()
{
    connect(browseMapper, SIGNAL(mappedInt(int)), this, SLOT(browseFile(int)));
    nextFileRow = 1;
}

void Dropvane::addFileRow(const QString &path)
{
    Q_UNUSED(path);
}

int Dropvane::browseFile(int index)
{
    Q_UNUSED(index);
    return 0;
}

int Dropvane::skipActivated()
{
    return 0;
}

int Dropvane::chkCol00(bool state)
{
    Q_UNUSED(state);
    return 0;
}

int Dropvane::chkCol03(bool state)
{
    Q_UNUSED(state);
    return 0;
}

int Dropvane::chkCol04(bool state)
{
    Q_UNUSED(state);
    return 0;
}

int Dropvane::chkCol05(bool state)
{
    Q_UNUSED(state);
    return 0;
}

int Dropvane::chkCol06(bool state)
{
    Q_UNUSED(state);
    return 0;
}

// ---- file intake

void Dropvane::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Dropvane::dropEvent(QDropEvent *event)
{
    Q_UNUSED(event);
}

// ---- launch

int Dropvane::AcceptButton()
{
    return 0;
}
