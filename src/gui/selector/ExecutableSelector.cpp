#include "selector/ExecutableSelector.h"

#include "dialogs/Dialogs.h"
#include "handoff/HandOff.h"
#include "handoff/HandOffPreview.h"
#include "recent/ProfileLabel.h"
#include "recent/RecentRows.h"
#include "recent/SelectorBoxes.h"
#include "recent/WindowState.h"
#include "selector/SelectorRows.h"
#include "settings/ExecutableProfile.h"
#include "settings/SettingsLoad.h"
#include "system/Platform.h"

#include "selector/SelectorScrollArea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

ExecutableSelector::ExecutableSelector(const Lent &lent, const Widgets &widgets, QWidget *window)
    : QObject(window), m_profiles(lent.profiles), m_recent(lent.recentExecutables),
      m_currentLabel(lent.currentProfileLabel), m_current(lent.currentProfile),
      m_filling(lent.fillingCombos), m_lastDir(lent.lastDir), m_sessionDir(lent.sessionDir),
      m_hostedMode(lent.hostedMode), m_widgets(widgets), m_window(window)
{
    setObjectName(QStringLiteral("executableSelector"));
    connect(m_widgets.area->rowsBar(), &QScrollBar::valueChanged, this,
            &ExecutableSelector::showFrom);
}

void ExecutableSelector::addRow(int index, const QString &name, QObject *receiver)
{
    if (index == 0) {
        m_currentLabel = profileLabel(index, name);
        m_current = 0;
    }
    // The host's selector is hidden: rows would cost time and memory for nothing.
    if (!hasRows() || index >= shownSelectorRows)
        return;
    const SelectorRow row = addSelectorRow(m_widgets.grid, browseItem);
    const int at = int(m_rows.size());
    m_rows.append(row);
    m_rowProfile.append(-1);
    connect(row.radio, SIGNAL(clicked()), receiver, SLOT(changeCurrentEXE()));
    connect(row.executables, SIGNAL(textActivated(QString)), receiver, SLOT(BrowseExe(QString)));
    connect(row.remove, SIGNAL(clicked()), receiver, SLOT(RemoveRecent()));
    // What the user picks in a box is what its profile shows from then on.
    connect(row.executables, &QComboBox::currentIndexChanged, this, [this, at](int item) {
        if (m_showing || item < 0)
            return;
        if (item == 0)
            m_shownItem.remove(m_first + at);
        else
            m_shownItem.insert(m_first + at, item);
    });
    row.radio->installEventFilter(this);
    showRow(at);
}

void ExecutableSelector::settle(const QString &settingsPath)
{
    const int profiles = hasRows() ? int(m_profiles.size()) : 0;
    // The rows show other labels as they scroll: the labels' column keeps the
    // width of the widest.
    if (profiles > m_rows.size()) {
        const int width = widestLabelWidth(m_rows.first().radio, profileNames());
        for (const SelectorRow &row : std::as_const(m_rows))
            keepRoomForLabel(row.radio, width);
    }
    fitSelectorToRows(m_widgets.area, int(m_rows.size()), profiles);
    // Without profiles the selector says why, rather than standing empty.
    if (m_profiles.isEmpty() && hasRows())
        m_widgets.noProfiles->setText(noProfilesText(settingsPath));
    else
        m_widgets.noProfiles->hide();
}

void ExecutableSelector::loadRecent()
{
    m_filling = true;
    m_store = RecentExecutablesStore(recentExecutablesPath(m_sessionDir));
    const RecentExecutablesFile file = m_store.load();
    m_recent = file.recent;
    // The first save would drop what could not be read, so the store keeps the
    // file aside first. In hosted mode the selector is hidden and nothing is saved.
    if (!file.fault.isEmpty() && hasRows()) {
        ::showWarning(nullptr, QStringLiteral("Damaged Recent XML file"),
                      damagedRecentReport(m_store.path(), file.fault, m_store.nextBackupPath()));
    }
    fill(QString(), -1);
    m_filling = false;

    // In hosted mode the selector is hidden and OK does not need an executable.
    if (hasRows())
        updateAcceptButton();
}

void ExecutableSelector::setRememberProfile(std::function<void(const QString &)> remember)
{
    m_rememberProfile = std::move(remember);
}

void ExecutableSelector::chooseRemembered(const QString &label)
{
    const int row = rememberedProfileRow(profileLabels(m_profiles), label, m_hostedMode);
    if (row > 0 && hasRows())
        clickProfile(row);
    bringIntoView(m_current);
}

bool ExecutableSelector::chooseNamed(const QString &wanted)
{
    const int row = profileIndex(m_profiles, wanted);
    if (m_hostedMode || m_rows.isEmpty() || row < 0 || row >= m_profiles.size())
        return false;
    clickProfile(row);
    return true;
}

// A click on a profile's radio button, as the user would make it: the profile
// comes into view first.
void ExecutableSelector::clickProfile(int profile)
{
    bringIntoView(profile);
    const int row = profile - m_first;
    if (row >= 0 && row < m_rows.size())
        m_rows.at(row).radio->click();
}

void ExecutableSelector::choose(QRadioButton *radio)
{
    // The shown text may be cut short; the row leads back to the whole label.
    const int row = rowOf(radio);
    if (row < 0 || m_first + row >= m_profiles.size())
        return;
    select(m_first + row);
}

void ExecutableSelector::select(int profile)
{
    m_current = profile;
    m_currentLabel = profileLabel(profile, m_profiles.at(profile).name);
    if (m_rememberProfile && hasRows())
        m_rememberProfile(m_currentLabel);
    // A batch chooses it from anywhere.
    bringIntoView(profile);
    // Also when it was in view: only the current profile's box and button are
    // usable, and its radio button alone is checked (a click on it unchecked it).
    showRows();
    updateAcceptButton();
    emit profileChanged();
}

int ExecutableSelector::rowOf(const QObject *widget) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const SelectorRow &shown = m_rows.at(row);
        if (widget == shown.radio || widget == shown.executables || widget == shown.remove)
            return row;
    }
    return -1;
}

// Scrolls as little as it takes to show the profile.
void ExecutableSelector::bringIntoView(int profile)
{
    const int rows = int(m_rows.size());
    if (rows == 0 || profile < 0)
        return;
    QScrollBar *bar = m_widgets.area->rowsBar();
    if (profile < m_first)
        bar->setValue(profile);
    else if (profile >= m_first + rows)
        bar->setValue(profile - rows + 1);
}

void ExecutableSelector::showFrom(int first)
{
    if (first == m_first)
        return;
    m_first = first;
    showRows();
}

void ExecutableSelector::showRows()
{
    for (int row = 0; row < m_rows.size(); ++row)
        showRow(row);
}

// Sets a row's widgets to show its profile as the selector holds it.
void ExecutableSelector::showRow(int row)
{
    const int profile = m_first + row;
    if (profile >= m_profiles.size())
        return;
    const SelectorRow &shown = m_rows.at(row);
    const bool current = profile == m_current;
    const bool wasShowing = m_showing;
    m_showing = true;
    if (m_rowProfile.at(row) != profile) {
        showLabel(shown.radio, profileLabel(profile, m_profiles.at(profile).name));
        m_rowProfile[row] = profile;
    }
    shown.radio->setChecked(current);
    // One Tab stop among the radio buttons, as in a group: the current profile's,
    // or the first row's while the current one is out of view (see enterByTab).
    const bool currentInView = m_current >= m_first && m_current < m_first + m_rows.size();
    shown.radio->setFocusPolicy(current || (row == 0 && !currentInView) ? Qt::StrongFocus
                                                                        : Qt::ClickFocus);
    QComboBox *box = shown.executables;
    const QStringList wanted = items(profile);
    bool same = box->count() == wanted.size();
    for (int i = 0; same && i < wanted.size(); ++i)
        same = box->itemText(i) == wanted.at(i);
    if (!same) {
        box->clear();
        box->addItems(wanted);
    }
    box->setCurrentIndex(m_shownItem.value(profile, 0));
    // The focus stays on the row where it was, not on a widget that turns unusable.
    QWidget *focused = QApplication::focusWidget();
    if (!current && (focused == box || focused == shown.remove))
        shown.radio->setFocus(Qt::OtherFocusReason);
    box->setEnabled(current);
    shown.remove->setEnabled(current);
    m_showing = wasShowing;
}

// The arrow keys go from profile to profile, scrolling past the rows in view;
// from the current profile's radio button they choose the next one, as in a
// group of radio buttons.
bool ExecutableSelector::moveByArrow(int row, int step)
{
    const int target = m_first + row + step;
    if (target < 0 || target >= m_profiles.size())
        return true;
    const bool choosing = m_first + row == m_current;
    bringIntoView(target);
    QRadioButton *radio = m_rows.at(target - m_first).radio;
    if (choosing)
        radio->click();
    m_moving = true;
    radio->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_moving = false;
    return true;
}

// Tab reached the stand-in of the current profile while that is out of view:
// the profile comes into view and takes the focus, on its first widget or, going
// backwards, its last.
void ExecutableSelector::enterByTab(int row, bool backwards)
{
    if (m_first + row == m_current || m_current >= m_profiles.size())
        return;
    bringIntoView(m_current);
    const SelectorRow &shown = m_rows.at(m_current - m_first);
    QWidget *target = shown.radio;
    if (backwards && shown.remove->isEnabled())
        target = shown.remove;
    target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool ExecutableSelector::eventFilter(QObject *watched, QEvent *event)
{
    const int row = rowOf(watched);
    if (row < 0)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Up:
            return moveByArrow(row, -1);
        case Qt::Key_Down:
            return moveByArrow(row, 1);
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true; // one column: nowhere to go, as in a group of radio buttons
        default:
            return false;
        }
    }
    if (event->type() == QEvent::FocusIn && !m_moving) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            enterByTab(row, reason == Qt::BacktabFocusReason);
    }
    return false;
}

QStringList ExecutableSelector::profileNames() const
{
    QStringList names;
    names.reserve(m_profiles.size());
    for (const ExecutableProfile &profile : m_profiles)
        names.append(profile.name);
    return names;
}

const ExecutableProfile *ExecutableSelector::workingProfile() const
{
    const int index = workingProfileIndex(m_profiles, m_current, m_hostedMode);
    return index >= 0 ? &m_profiles.at(index) : nullptr;
}

// The items of a profile's box: its executables, then the Browse item.
QStringList ExecutableSelector::items(int profile) const
{
    QStringList all = m_executables.value(profile);
    all.append(browseItem);
    return all;
}

QString ExecutableSelector::shownItem(int profile) const
{
    return m_executables.value(profile).value(m_shownItem.value(profile, 0), browseItem);
}

// OK starts the executable the current profile's box shows, so it is usable only then.
void ExecutableSelector::updateAcceptButton()
{
    const bool hasCurrent = !m_rows.isEmpty() && m_current < m_profiles.size();
    m_widgets.ok->setEnabled(hasCurrent && namesExecutable(shownItem(m_current)));
}

// Every profile's box shows what the recent executables hold for it (see
// shownItemIndex for the item each shows; wanted and position concern the
// current profile). Labels follow their profile's name; one that fills no row (a
// profile since removed) stays in the store.
void ExecutableSelector::fill(const QString &currentRowShows, int currentRowPosition)
{
    const QHash<int, QStringList> byRow = recentExecutablesByRow(m_recent, profileNames());
    // A profile without executables before and after shows the Browse item still:
    // only the others are looked at, however many profiles there are.
    QList<int> rows = byRow.keys() + m_executables.keys();
    rows.append(m_current);
    QHash<int, int> shownItems;
    for (const int row : std::as_const(rows)) {
        if (row < 0 || row >= m_profiles.size() || shownItems.contains(row))
            continue;
        const QStringList executables = byRow.value(row);
        const QString shown = shownItem(row);
        const int item = row == m_current ? shownItemIndex(executables, shown, currentRowShows,
                                                           currentRowPosition)
                                          : shownItemIndex(executables, shown);
        shownItems.insert(row, item);
    }
    for (auto item = shownItems.begin(); item != shownItems.end();)
        item = item.value() == 0 ? shownItems.erase(item) : std::next(item);
    m_executables = byRow;
    m_shownItem = shownItems;
    showRows();
}

// Makes one change to Recent.xml as the file is now (other instances may have
// changed it since), and shows what the file then holds.
void ExecutableSelector::save(const RecentChange &change)
{
    const SelectorChange after =
        selectorAfterChange(m_recent, change, m_store.apply(change), m_store.path(),
                            items(m_current), m_shownItem.value(m_current, 0));
    m_recent = after.recent;
    if (!after.failure.isEmpty())
        ::showWarning(m_window, QStringLiteral("Can't Save Recent XML file"), after.failure);
    fill(after.wanted, after.position);
}

void ExecutableSelector::executableChosen(const QString &selection)
{
    if (m_filling || m_rows.isEmpty() || m_current >= m_profiles.size())
        return;

    if (selection == browseItem) {
        const QString chosen = Seam<FileDialogs>::current().getOpenFileName(
            {m_window, QStringLiteral("Please select Keldra Executable.."), m_lastDir,
             Platform::executableFileFilter(), QString()});
        if (chosen.isEmpty()) {
            updateAcceptButton();
            return;
        }
        // One already listed is not added again: the box stays on the Browse item.
        const std::optional<RecentChange> change =
            rememberExecutable(m_recent, m_currentLabel, QFileInfo(chosen).absoluteFilePath());
        if (change)
            save(*change);
    }

    const QString shown = shownItem(m_current);
    if (namesExecutable(shown)) {
        // Shown from the entries of an older label of this row: keep it under the
        // current one too.
        if (const auto change = rememberExecutable(m_recent, m_currentLabel, shown))
            save(*change);
    }
    updateAcceptButton();
}

void ExecutableSelector::removeShown()
{
    if (m_rows.isEmpty() || m_current >= m_profiles.size() ||
        !namesExecutable(shownItem(m_current)))
        return;

    const int position = m_shownItem.value(m_current, 0);
    const std::optional<RecentChange> change =
        removalOfShown(m_recent, m_currentLabel, m_current, profileNames(),
                       m_executables.value(m_current), position);
    if (change) {
        save(*change);
    } else {
        // Not stored (it could not be read back): gone from the box for this run.
        m_executables[m_current].removeAt(position);
        showRows();
    }
    updateAcceptButton();
}

// The executable the current row shows; empty while it shows the Browse item.
QString ExecutableSelector::chooseForBatch(int profile, const QString &executable)
{
    if (!hasRows() || profile < 0 || profile >= m_profiles.size())
        return QString();
    select(profile);
    if (executable.isEmpty() || chosenExecutable() == executable)
        return QString();
    if (!recentExecutablesOfRow(m_recent, profile, profileNames()).contains(executable)) {
        return QStringLiteral("The batch names the program %1, which is not remembered for "
                              "profile \"%2\": choose it with Browse.. to use it.")
            .arg(QDir::toNativeSeparators(executable), m_profiles.at(profile).name);
    }
    if (const auto change = rememberExecutable(m_recent, m_currentLabel, executable))
        save(*change);
    updateAcceptButton();
    return QString();
}

QString ExecutableSelector::chosenExecutable() const
{
    if (!m_rows.isEmpty() && m_current < m_profiles.size())
        return executableOfItem(shownItem(m_current));
    // Without selector rows (hosted mode), what the row would have shown first.
    return recentExecutablesOfRow(m_recent, m_current, profileNames()).value(0);
}

// The working profile (the host's is the first), every row, the executable shown.
HandOffRequest ExecutableSelector::handOffRequest(const QList<FileSnapshot> &rows) const
{
    HandOffRequest request;
    request.profile = requestProfile(m_profiles, m_current, m_hostedMode);
    request.rows = rows;
    request.hostedMode = m_hostedMode;
    request.executable = chosenExecutable();
    request.sessionDir = m_sessionDir;
    return request;
}

void ExecutableSelector::showPreview(const QList<FileSnapshot> &rows) const
{
    Seam<PreviewDialogs>::current().show(
        m_window, previewHandOff(handOffRequest(rows), m_currentLabel,
                                 hostedProfileRefusal(m_profiles, m_hostedMode)));
}

QWidget *ExecutableSelector::firstWidget() const
{
    return m_rows.isEmpty() ? nullptr : m_rows.first().radio;
}
