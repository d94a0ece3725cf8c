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

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

ExecutableSelector::ExecutableSelector(const Lent &lent, const Widgets &widgets, QWidget *window)
    : QObject(window), m_profiles(lent.profiles), m_recent(lent.recentExecutables),
      m_currentLabel(lent.currentProfileLabel), m_current(lent.currentProfile),
      m_filling(lent.fillingCombos), m_lastDir(lent.lastDir), m_sessionDir(lent.sessionDir),
      m_hostedMode(lent.hostedMode), m_widgets(widgets), m_window(window)
{
    setObjectName(QStringLiteral("executableSelector"));
    // The chosen profile comes into view once the selector shows.
    m_widgets.area->installEventFilter(this);
}

void ExecutableSelector::addRow(int index, const QString &name, QObject *receiver)
{
    // The host's selector is hidden: rows would cost time and memory for nothing.
    if (!hasRows())
        return;
    const QString label = profileLabel(index, name);
    const SelectorRow row = addSelectorRow(m_widgets.grid, index, label, browseItem);
    if (index == 0) {
        // Checked before it is connected, so no slot runs.
        m_currentLabel = label;
        m_current = 0;
    }
    connect(row.radio, SIGNAL(clicked()), receiver, SLOT(changeCurrentEXE()));
    connect(row.executables, SIGNAL(textActivated(QString)), receiver, SLOT(BrowseExe(QString)));
    connect(row.remove, SIGNAL(clicked()), receiver, SLOT(RemoveRecent()));
}

void ExecutableSelector::settle(const QString &settingsPath)
{
    fitSelectorToRows(m_widgets.area, m_widgets.grid->count() / selectorColumns);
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
    if (row > 0) {
        if (auto *radio = qobject_cast<QRadioButton *>(selectorWidget(m_widgets.grid, row, 0)))
            radio->click();
    }
    scrollToCurrent();
}

bool ExecutableSelector::chooseNamed(const QString &wanted)
{
    const int row = profileIndex(m_profiles, wanted);
    auto *radio = qobject_cast<QRadioButton *>(selectorWidget(m_widgets.grid, row, 0));
    if (m_hostedMode || !radio)
        return false;
    radio->click();
    scrollToCurrent();
    return true;
}

void ExecutableSelector::choose(QRadioButton *radio)
{
    if (!radio)
        return;
    // The shown text may be cut short; the row leads back to the whole label.
    QGridLayout *grid = m_widgets.grid;
    int radioRow = -1, radioColumn = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(radio), &radioRow, &radioColumn, &rowSpan, &columnSpan);
    if (radioRow < 0 || radioRow >= m_profiles.size())
        return;
    // A lone radio button is in no exclusive group, and a click would uncheck it.
    radio->setChecked(true);
    m_current = radioRow;
    m_currentLabel = profileLabel(radioRow, m_profiles.at(radioRow).name);
    if (m_rememberProfile && hasRows())
        m_rememberProfile(m_currentLabel);

    for (int row = 0; row < m_profiles.size(); ++row) {
        for (int column = 1; column < selectorColumns; ++column) {
            if (QWidget *widget = selectorWidget(grid, row, column))
                widget->setEnabled(row == m_current);
        }
    }
    updateAcceptButton();
    // Arrow keys move between the radio buttons without scrolling to them.
    scrollToCurrent();
    emit profileChanged();
}

void ExecutableSelector::scrollToCurrent()
{
    if (QWidget *radio = selectorWidget(m_widgets.grid, m_current, 0))
        m_widgets.area->ensureWidgetVisible(radio, 0, 0);
}

bool ExecutableSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widgets.area &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        scrollToCurrent();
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

QComboBox *ExecutableSelector::combo(int row) const
{
    return qobject_cast<QComboBox *>(selectorWidget(m_widgets.grid, row, 1));
}

QComboBox *ExecutableSelector::currentCombo() const
{
    return combo(m_current);
}

// OK starts the executable the current row shows, so it is usable only then.
void ExecutableSelector::updateAcceptButton()
{
    const QComboBox *box = currentCombo();
    m_widgets.ok->setEnabled(box && namesExecutable(box->currentText()));
}

// Every row's box shows what the recent executables hold for it (see
// shownItemIndex for the item each shows; wanted and position concern the
// current row). Labels follow their profile's name; one that fills no row (a
// profile since removed) stays in the store.
void ExecutableSelector::fill(const QString &currentRowShows, int currentRowPosition)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    const QHash<int, QStringList> byRow = recentExecutablesByRow(m_recent, profileNames());
    for (int row = 0; row < m_profiles.size(); ++row) {
        QComboBox *box = combo(row);
        if (!box)
            continue;
        const QStringList executables = byRow.value(row);
        QStringList items;
        for (int i = 0; i < box->count() - 1; ++i)
            items.append(box->itemText(i));
        const QString shown = box->currentText();
        if (items != executables) {
            box->clear();
            box->addItems(executables);
            box->addItem(browseItem);
        }
        box->setCurrentIndex(row == m_current ? shownItemIndex(executables, shown, currentRowShows,
                                                               currentRowPosition)
                                              : shownItemIndex(executables, shown));
    }
    m_filling = wasFilling;
}

// Makes one change to Recent.xml as the file is now (other instances may have
// changed it since), and shows what the file then holds.
void ExecutableSelector::save(const RecentChange &change)
{
    const QComboBox *box = currentCombo();
    QStringList shown;
    for (int i = 0; box && i < box->count(); ++i)
        shown.append(box->itemText(i));
    const SelectorChange after =
        selectorAfterChange(m_recent, change, m_store.apply(change), m_store.path(), shown,
                            box ? box->currentIndex() : 0);
    m_recent = after.recent;
    if (!after.failure.isEmpty())
        ::showWarning(m_window, QStringLiteral("Can't Save Recent XML file"), after.failure);
    fill(after.wanted, after.position);
}

void ExecutableSelector::executableChosen(const QString &selection)
{
    if (m_filling)
        return;
    QComboBox *box = currentCombo();
    if (!box)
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

    const QString shown = box->currentText();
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
    QComboBox *box = currentCombo();
    if (!box || !namesExecutable(box->currentText()))
        return;

    QStringList shown;
    for (int i = 0; i < box->count() - 1; ++i)
        shown.append(box->itemText(i));
    const std::optional<RecentChange> change = removalOfShown(
        m_recent, m_currentLabel, m_current, profileNames(), shown, box->currentIndex());
    if (change)
        save(*change);
    else
        box->removeItem(box->currentIndex());
    updateAcceptButton();
}

// The executable the current row shows; empty while it shows the Browse item.
QString ExecutableSelector::chooseForBatch(int profile, const QString &executable)
{
    if (!hasRows() || profile < 0 || profile >= m_profiles.size())
        return QString();
    choose(qobject_cast<QRadioButton *>(selectorWidget(m_widgets.grid, profile, 0)));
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
    if (const QComboBox *box = currentCombo())
        return executableOfItem(box->currentText());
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
    return selectorWidget(m_widgets.grid, 0, 0);
}
