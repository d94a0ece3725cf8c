#include "Dropvane.h"
#include "ui_Dropvane.h"

#include "AppEnvironment.h"
#include "CommandAssembly.h"
#include "FileDialogs.h"
#include "HighDensity.h"
#include "Images.h"
#include "MappedDrives.h"
#include "MessageBoxes.h"
#include "PathComboBox.h"
#include "Platform.h"
#include "ProcessExit.h"
#include "ProcessStarter.h"
#include "ProfileLabel.h"
#include "RecentExecutables.h"
#include "SessionFile.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "SettingsSearch.h"
#include "StandardOutput.h"
#include "TypeComboBox.h"
#include "Version.h"
#include "WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalMapper>
#include <QSpacerItem>
#include <QStandardPaths>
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
                    QStringLiteral("Can't Write : %1\n%2\n\n"
                                   "Recent executables and session files cannot be saved.")
                        .arg(sessionDir, folderProblem));
    }
    version = dropvaneVersion;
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
    driveMap = Seam<MappedDrives>::current().read();
}

QString Dropvane::translateDrivePath(const QString &path) const
{
    return ::translateDrivePath(path, driveMap);
}

// ---- settings file and executable selector

void Dropvane::loadSettings()
{
    const QString besideExecutable = settingsBesideExecutable(appDir);
    const QString named = qEnvironmentVariable("DROPVANE_SETTINGS");
    const QStringList candidates = settingsCandidates(
        {named, Platform::developerSettingsFile(), appDir,
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)});
    QList<SettingsPlace> places;
    for (const QString &candidate : candidates)
        places.append({candidate, !named.isEmpty() && candidate == named});
    const SettingsSource source = readSettingsSource(places);

    // Every place passed over is told; and what was read in its stead, or, when
    // nothing was, every other place looked in.
    QStringList report;
    QStringList told;
    for (const SettingsProblem &problem : source.problems) {
        report.append(QStringLiteral("Can't Open : ") + problem.path + QLatin1Char('\n') +
                      problem.reason);
        told.append(problem.path);
    }
    if (source.path.isEmpty()) {
        if (!told.contains(besideExecutable))
            report.prepend(QStringLiteral("Can't Open : ") + besideExecutable);
        QStringList elsewhere = candidates;
        elsewhere.removeAll(besideExecutable);
        for (const QString &path : told)
            elsewhere.removeAll(path);
        if (!elsewhere.isEmpty())
            report.append(tr("Also looked for:") + QLatin1Char('\n') +
                          elsewhere.join(QLatin1Char('\n')));
    } else if (!report.isEmpty()) {
        report.append(QStringLiteral("Read instead : ") + source.path);
    }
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
    typeDetector = FileTypeDetector(patternToType);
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

QString Dropvane::recentExecutablesFile() const
{
    return sessionDir + QStringLiteral("/Recent.xml");
}

// The path as the user knows it, for messages.
static QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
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
            QStringLiteral("%1 could not be read in full (%2).\n\nThe executables read before "
                           "that point are listed. Before the list is saved again, the file "
                           "will be kept as %3.")
                .arg(shownPath(recentStore.path()), store.fault,
                     shownPath(recentStore.nextBackupPath())));
    }
    fillExecutableCombos(QString(), -1);
    fillingCombos = false;

    // In hosted mode the selector is hidden and OK does not need an executable.
    if (!hostedMode)
        updateAcceptButton();
}

// Every row's box shows what recentExecutables holds for it. A row keeps showing
// the executable it showed, where that is still there, else its newest one; the
// current row shows currentRowShows when given and there, else the item at
// currentRowPosition when that is not negative (the Browse item past the end). A
// label whose number names no row (a profile since removed) fills nothing but
// stays in the store.
void Dropvane::fillExecutableCombos(const QString &currentRowShows, int currentRowPosition)
{
    const bool wasFilling = fillingCombos;
    fillingCombos = true;
    for (int row = 0; row < profiles.size(); ++row) {
        QComboBox *combo = executableCombo(row);
        if (!combo)
            continue;
        const QStringList executables = shownExecutables(recentExecutables, row);
        QStringList items;
        for (int i = 0; i < combo->count() - 1; ++i)
            items.append(combo->itemText(i));
        const QString shown = combo->currentText();
        if (items != executables) {
            combo->clear();
            combo->addItems(executables);
            combo->addItem(browseItem);
        }
        int index = shown != browseItem ? int(executables.indexOf(shown)) : -1;
        if (row == currentProfile && !currentRowShows.isEmpty()) {
            index = currentRowShows == browseItem ? combo->count() - 1
                                                  : int(executables.indexOf(currentRowShows));
        }
        if (row == currentProfile && index < 0 && currentRowPosition >= 0)
            index = qMin(currentRowPosition, combo->count() - 1);
        combo->setCurrentIndex(qMax(index, 0));
    }
    fillingCombos = wasFilling;
}

// Makes one change to Recent.xml as the file is now (other instances may have
// changed it since), and shows what the file then holds.
void Dropvane::saveRecentExecutables(const RecentChange &change)
{
    // A removed executable gives way to the item after it.
    const QComboBox *combo = currentExecutableCombo();
    const int position = combo ? combo->currentIndex() : 0;
    const QString next = combo ? combo->itemText(position + 1) : QString();
    const RecentExecutablesUpdate update = recentStore.apply(change);
    if (update.saved) {
        recentExecutables = update.recent;
    } else {
        recentExecutables = applyRecentChange(recentExecutables, change);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Can't Save Recent XML file"),
                        QStringLiteral("The recent executables could not be saved to %1 (%2).\n\n"
                                       "They stay listed until Dropvane closes, but this change "
                                       "will not be remembered.")
                            .arg(shownPath(recentStore.path()), update.error),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        Seam<MessageBoxes>::current().exec(box);
    }
    if (change.kind == RecentChange::Add)
        fillExecutableCombos(change.path, -1);
    else
        fillExecutableCombos(next, position);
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
    if (shown != browseItem) {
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
    if (!combo || combo->currentText() == browseItem)
        return 0;

    QStringList shown;
    for (int i = 0; i < combo->count() - 1; ++i)
        shown.append(combo->itemText(i));
    const std::optional<RecentChange> change =
        removalOfShown(recentExecutables, currentProfileLabel, shown, combo->currentIndex());
    if (change)
        saveRecentExecutables(*change);
    else
        combo->removeItem(combo->currentIndex());
    updateAcceptButton();
    return 0;
}

// ---- file list

namespace {
// Column of each widget in a row of the file grid; the header row uses the same.
enum FileColumn {
    IncludeColumn,
    NameColumn,
    TypeColumn,
    DisColumn,
    FunColumn,
    VecColumn,
    TenColumn
};
constexpr int fileColumns = 7;
const char *const categoryTexts[] = {"Dis", "Fun", "Vec", "Ten"};

void setFileColumnStretches(QGridLayout *grid)
{
    for (int column = 0; column < fileColumns; ++column)
        grid->setColumnStretch(column, column == NameColumn || column == TypeColumn ? 1 : 0);
}
} // namespace

// Adding widgets to a visible grid shows each one through a queued call that lays
// the whole grid out again: quadratic in the rows added at once. While the rows'
// container is hidden, nothing is shown or laid out until the batch is complete.
class Dropvane::RowBatch
{
public:
    explicit RowBatch(QWidget *rows) : m_rows(rows), m_wasVisible(rows->isVisible())
    {
        if (m_wasVisible)
            m_rows->hide();
    }
    ~RowBatch()
    {
        if (m_wasVisible)
            m_rows->show();
    }
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

private:
    QWidget *m_rows;
    bool m_wasVisible;
};

void Dropvane::buildFileListHeader()
{
    connect(browseMapper, SIGNAL(mappedInt(int)), this, SLOT(browseFile(int)));

    QWidget *rows = ui->MF_QW_FileListRows;
    auto *include = new QCheckBox(rows);
    include->setChecked(true);
    QWidget *header[fileColumns] = {include, new QLabel(tr("File Name"), rows),
                                    new QLabel(tr("Type"), rows)};
    for (int category = 0; category < 4; ++category) {
        auto *box = new QCheckBox(QString::fromLatin1(categoryTexts[category]), rows);
        // Dis and Fun start on, Vec and Ten off; set before connecting, so no slot runs.
        box->setChecked(category < 2);
        header[DisColumn + category] = box;
    }
    connect(include, SIGNAL(toggled(bool)), this, SLOT(chkCol00(bool)));
    connect(header[DisColumn], SIGNAL(toggled(bool)), this, SLOT(chkCol03(bool)));
    connect(header[FunColumn], SIGNAL(toggled(bool)), this, SLOT(chkCol04(bool)));
    connect(header[VecColumn], SIGNAL(toggled(bool)), this, SLOT(chkCol05(bool)));
    connect(header[TenColumn], SIGNAL(toggled(bool)), this, SLOT(chkCol06(bool)));

    QGridLayout *grid = ui->MF_QGL_FileList;
    for (int column = 0; column < fileColumns; ++column)
        grid->addWidget(header[column], nextFileRow, column, Qt::AlignCenter);
    setFileColumnStretches(grid);
    grid->addItem(new QSpacerItem(2, 10, QSizePolicy::Fixed, QSizePolicy::Preferred),
                  nextFileRow + 1, 0, 1, 1, Qt::AlignCenter);
    ++nextFileRow;
}

void Dropvane::removeLastFileListItem()
{
    QGridLayout *grid = ui->MF_QGL_FileList;
    QLayoutItem *item = grid->takeAt(grid->count() - 1);
    if (!item)
        return;
    if (QWidget *widget = item->widget()) {
        // The placeholder row is replaced from within the click on its own button:
        // its widgets leave the grid now and are destroyed once that click is over.
        widget->hide();
        widget->deleteLater();
    }
    delete item;
}

void Dropvane::addFileRow(const QString &path)
{
    const bool placeholder = path == browseItem;
    QGridLayout *grid = ui->MF_QGL_FileList;
    QWidget *rows = ui->MF_QW_FileListRows;

    removeLastFileListItem(); // the spacer
    if (hasPlaceholderRow) {
        for (int column = 0; column < fileColumns; ++column)
            removeLastFileListItem();
    }

    auto *include = new QCheckBox(rows);
    include->setChecked(true);

    if (!typeBoxSize.isValid()) {
        // Measured once, as a box holding every type name would measure itself.
        QComboBox probe(rows);
        probe.addItems(fileTypeNames);
        typeBoxSize = probe.sizeHint();
    }
    auto *type = new TypeComboBox(typeBoxSize, rows);
    type->insertItems(0, fileTypeNames);
    if (placeholder) {
        type->setCurrentIndex(type->count() - 1);
    } else {
        const int detected = fileTypeNames.indexOf(detectFileType(path));
        if (detected >= 0)
            type->setCurrentIndex(detected);
    }

    QCheckBox *categories[4];
    for (int category = 0; category < 4; ++category) {
        categories[category] = new QCheckBox(QString::fromLatin1(categoryTexts[category]), rows);
        categories[category]->setChecked(category < 2);
    }

    auto *button = new QPushButton(rows);
    int mappingId;
    if (placeholder) {
        button->setText(browseItem);
        hasPlaceholderRow = true;
        mappingId = int(files.size()) + 1;
    } else {
        const QFileInfo file(path);
        button->setText(file.fileName());
        hasPlaceholderRow = false;
        files.append(file);
        lastDir = file.absolutePath();
        mappingId = int(files.size());
    }
    connect(button, SIGNAL(clicked()), browseMapper, SLOT(map()));
    browseMapper->setMapping(button, mappingId);
    connect(include, SIGNAL(clicked()), this, SLOT(skipActivated()));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    type->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    QWidget *row[fileColumns] = {include,       button,        type,         categories[0],
                                 categories[1], categories[2], categories[3]};
    for (int column = 0; column < fileColumns; ++column)
        grid->addWidget(row[column], nextFileRow, column);
    setFileColumnStretches(grid);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Expanding),
                  nextFileRow + 1, 0, 1, 1, Qt::AlignCenter);
    if (!placeholder)
        ++nextFileRow;
}

// Rows keep a fixed numbering in the grid (row r, column c is item 7r + c), so a
// cell is reached by index; a search by position would walk the whole grid.
QWidget *Dropvane::fileListWidget(int row, int column) const
{
    QLayoutItem *item = ui->MF_QGL_FileList->itemAt(fileColumns * row + column);
    return item ? item->widget() : nullptr;
}

int Dropvane::skipActivated()
{
    QGridLayout *grid = ui->MF_QGL_FileList;
    // The last grid row is the spacer's; every row above it down to row 1 has widgets.
    for (int row = 1; row < grid->rowCount() - 1; ++row) {
        const auto *include = qobject_cast<QCheckBox *>(fileListWidget(row, IncludeColumn));
        if (!include)
            continue;
        for (int column = 1; column < grid->columnCount(); ++column) {
            if (QWidget *widget = fileListWidget(row, column))
                widget->setEnabled(include->isChecked());
        }
    }
    return 0;
}

void Dropvane::setColumnChecks(int column, bool state)
{
    QGridLayout *grid = ui->MF_QGL_FileList;
    // From row 1 down to the last row with widgets; the spacer is the last item.
    for (int index = column + fileColumns; index < grid->count() - 1; index += fileColumns) {
        if (auto *box = qobject_cast<QCheckBox *>(grid->itemAt(index)->widget()))
            box->setChecked(state);
    }
}

int Dropvane::chkCol00(bool state)
{
    setColumnChecks(IncludeColumn, state);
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
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Dropvane::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls())
        return;
    const QList<QUrl> urls = data->urls();
    showFileListPage();
    {
        const RowBatch batch(ui->MF_QW_FileListRows);
        for (const QUrl &url : urls) {
            const QString local = url.toLocalFile();
            // Folders are not entered; a URL that names no local file has no path to add.
            if (local.isEmpty())
                continue;
            const QFileInfo file(local);
            if (file.isDir())
                continue;
            addFileRow(translateDrivePath(file.absoluteFilePath()));
        }
        addFileRow(browseItem);
    }
    // Left unaccepted: the source is told that nothing was done with its data.
}

int Dropvane::browseFile(int index)
{
    QGridLayout *grid = ui->MF_QGL_FileList;
    if (index < 1 || grid->count() < fileColumns * index + 3)
        return 0;
    auto *button = qobject_cast<QPushButton *>(fileListWidget(index, NameColumn));
    auto *type = qobject_cast<QComboBox *>(fileListWidget(index, TypeColumn));
    if (!button || !type)
        return 0;

    const bool placeholder = index > files.size();
    OpenFileRequest request{this, QStringLiteral("Select File to Open.."), QString(),
                            fileDialogFilters.join(QStringLiteral(";;")), QString()};
    if (placeholder) {
        request.directory = lastDir + QLatin1Char('/');
        if (!fileDialogFilters.isEmpty())
            request.selectedFilter = fileDialogFilters.last();
    } else {
        request.directory = files.at(index - 1).absolutePath() + QLatin1Char('/');
        if (!fileDialogFilters.isEmpty()) {
            const int current = type->currentIndex();
            request.selectedFilter = current >= 0 && current < fileDialogFilters.size()
                                         ? fileDialogFilters.at(current)
                                         : fileDialogFilters.last();
        }
    }

    const QString chosen = Seam<FileDialogs>::current().getOpenFileName(request);
    if (chosen.isEmpty())
        return 0;

    if (placeholder) {
        addFileRow(chosen);
        addFileRow(browseItem);
        return 0;
    }
    const QFileInfo file(chosen);
    files[index - 1] = file;
    button->setText(file.fileName());
    const int detected = fileTypeNames.indexOf(detectFileType(chosen));
    type->setCurrentIndex(detected >= 0 ? detected : type->count() - 1);
    return 0;
}

// ---- launch

namespace {
const QString noSessionFile = QStringLiteral("NA");

// Why a program could not be started, as far as the file tells.
QString startFailureReason(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("There is no such file.");
    if (file.isDir())
        return QStringLiteral("It is a folder.");
    if (!file.isExecutable())
        return QStringLiteral("The file is not executable.");
    return QStringLiteral("The system did not start it.");
}
} // namespace

QList<FileSnapshot> Dropvane::fileSnapshots() const
{
    QList<FileSnapshot> snapshots;
    snapshots.reserve(files.size());
    const int columns = ui->MF_QGL_FileList->columnCount();
    for (int i = 0; i < files.size(); ++i) {
        FileSnapshot snapshot;
        snapshot.filePath = files.at(i).absoluteFilePath();
        snapshot.folderPath = files.at(i).absolutePath();
        for (int column = 0; column < columns; ++column) {
            QLayoutItem *item = ui->MF_QGL_FileList->itemAt(fileColumns * (i + 1) + column);
            if (!item || item->isEmpty())
                continue;
            const auto *box = qobject_cast<const QCheckBox *>(item->widget());
            switch (column) {
            case IncludeColumn:
                snapshot.include = snapshot.include && box && box->isChecked();
                break;
            case TypeColumn:
                // Every type box lists fileTypeNames; reading the name from there
                // spares each box a lookup in its own item model.
                if (const auto *type = qobject_cast<const QComboBox *>(item->widget()))
                    snapshot.typeName = fileTypeNames.value(type->currentIndex());
                break;
            case DisColumn:
                snapshot.dis = box && box->isChecked();
                break;
            case FunColumn:
                snapshot.fun = box && box->isChecked();
                break;
            case VecColumn:
                snapshot.vec = box && box->isChecked();
                break;
            case TenColumn:
                snapshot.ten = box && box->isChecked();
                break;
            default:
                break;
            }
        }
        snapshots.append(snapshot);
    }
    return snapshots;
}

int Dropvane::AcceptButton()
{
    ExecutableProfile profile;
    if (hostedMode) {
        // The host always works with the first profile, which must be its own.
        if (!profiles.isEmpty()) {
            if (!profiles.first().name.contains(QLatin1String("Keldra"))) {
                QMessageBox box(QMessageBox::Warning,
                                QStringLiteral("Problem Finding Keldra Settings"),
                                QStringLiteral("Can't find Keldra setting in the Settings.xml, "
                                               "please check installation"));
                Seam<MessageBoxes>::current().exec(box);
                Seam<ProcessExit>::current().exit(0);
                return 0;
            }
            profile = profiles.first();
        }
    } else {
        if (currentProfile < 0 || currentProfile >= profiles.size())
            return 0;
        profile = profiles.at(currentProfile);
    }
    if (files.isEmpty())
        return 0;

    QList<int> sources;
    const QStringList commandLines = assembleCommandLines(profile, fileSnapshots(), &sources);
    handOff(profile, commandLines, sources);
    return 0;
}

QString Dropvane::chosenExecutable() const
{
    const QComboBox *combo = currentExecutableCombo();
    return combo ? combo->currentText() : QString();
}

bool Dropvane::startExecutable(const QStringList &arguments)
{
    const QString executable = QFileInfo(chosenExecutable()).absoluteFilePath();
    if (Seam<ProcessStarter>::current().startDetached(Platform::programText(executable), arguments))
        return true;
    showWarning(QStringLiteral("Can't Start Executable"), QStringLiteral("Can't start : ") +
                                                              executable + QLatin1Char('\n') +
                                                              startFailureReason(executable));
    return false;
}

void Dropvane::handOff(const ExecutableProfile &profile, const QStringList &commandLines,
                       const QList<int> &sources)
{
    if (profile.fileExt == noSessionFile) {
        const QStringList arguments = profile.arguments + commandLines;
        const QString tooLong = Platform::argumentsProblem(
            Platform::programText(QFileInfo(chosenExecutable()).absoluteFilePath()), arguments);
        if (!tooLong.isEmpty()) {
            showWarning(QStringLiteral("Too Many Arguments"),
                        QStringLiteral("The command lines are too long to pass as arguments: ") +
                            tooLong +
                            QStringLiteral(".\nChoose a profile that writes a session file."));
            return;
        }
        if (startExecutable(arguments))
            Seam<ProcessExit>::current().exit(0);
        return;
    }

    // One command per line: a line that would not come out as one is refused, with
    // the file it came from, before anything is written or started.
    const SessionFile::Content content = SessionFile::content(commandLines);
    if (content.badLine >= 0) {
        showWarning(QStringLiteral("Can't Hand Over Files"),
                    QStringLiteral("The command line for ") +
                        files.at(sources.at(content.badLine)).absoluteFilePath() +
                        QStringLiteral(" can't be passed on: ") + content.problem +
                        QLatin1Char('.'));
        return;
    }

    SessionFile::clearOld(sessionDir, profile.fileExt);
    if (SessionFile::firstFree(sessionDir, profile.fileExt) < 0) {
        showAllSessionFilesTaken();
        return;
    }
    if (hostedMode) {
        StandardOutput &output = Seam<StandardOutput>::current();
        for (const QString &line : commandLines)
            output.writeLine(line);
        Seam<ProcessExit>::current().exit(0);
        return;
    }

    const SessionFile::Result written =
        SessionFile::write(sessionDir, profile.fileExt, content.bytes);
    if (written.status == SessionFile::Result::AllNamesTaken) {
        showAllSessionFilesTaken();
        return;
    }
    if (written.status == SessionFile::Result::Failed) {
        showWarning(QStringLiteral("Can't Write Session File"),
                    QStringLiteral("Can't write : ") + written.path + QLatin1Char('\n') +
                        written.error);
        return;
    }
    QStringList arguments = profile.arguments;
    arguments.replaceInStrings(QStringLiteral("~file~"), written.path);
    if (startExecutable(arguments))
        Seam<ProcessExit>::current().exit(0);
}

void Dropvane::showAllSessionFilesTaken()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral(
        "<span style=\"font-size:10pt; color:#aa0000\">Error : Can't create temp Session File "
        "<br/></span>"));
    Seam<MessageBoxes>::current().exec(box);
}
