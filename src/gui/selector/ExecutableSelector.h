#pragma once

#include "recent/RecentExecutables.h"
#include "selector/SelectorRows.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct ExecutableProfile;
struct FileSnapshot;
struct HandOffRequest;
struct RecentChange;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class SelectorScrollArea;

// The executable selector: a row per profile (its radio button, its box of
// recent executables, its remove button), kept in step with Recent.xml; which
// profile and executable OK uses, and whether OK is usable. In hosted mode the
// selector is hidden and has no rows: decided once, here.
//
// Widgets are made only for the rows in view, and show other profiles as the
// selector scrolls: what each profile's row holds (which profile is current,
// its executables and the one its box shows) is kept here, not in the widgets.
//
// The window's members that the selector writes are lent to it.
class ExecutableSelector : public QObject
{
    Q_OBJECT

public:
    struct Lent
    {
        const QList<ExecutableProfile> &profiles;
        QMap<QString, QStringList> &recentExecutables;
        QString &currentProfileLabel;
        int &currentProfile;
        bool &fillingCombos;
        const QString &lastDir;
        const QString &sessionDir;
        bool hostedMode;
    };
    struct Widgets
    {
        QGridLayout *grid;
        SelectorScrollArea *area;
        QPushButton *ok;
        QLabel *noProfiles;
    };
    ExecutableSelector(const Lent &lent, const Widgets &widgets, QWidget *window);

    // Whether the selector has rows: not in hosted mode.
    bool hasRows() const { return !m_hostedMode; }

    // The row of a profile, whose widgets reach the window's slots
    // (changeCurrentEXE, BrowseExe, RemoveRecent) through receiver; widgets are
    // made for the first few profiles only, as many as show at once.
    void addRow(int index, const QString &name, QObject *receiver);
    // Fits the selector to its rows, or says why it has none.
    void settle(const QString &settingsPath);
    // Recent.xml read into the rows' boxes.
    void loadRecent();
    // Where a chosen profile is remembered.
    void setRememberProfile(std::function<void(const QString &)> remember);
    // The profile remembered, when it still labels the same row.
    void chooseRemembered(const QString &label);
    // The profile that --profile names (see profileIndex); false when none fits
    // or the selector has no rows.
    bool chooseNamed(const QString &wanted);

    // The slots' work: the row whose radio button was clicked becomes current;
    // a box's item was chosen; the current box's shown executable is forgotten.
    void choose(QRadioButton *radio);
    void executableChosen(const QString &selection);
    void removeShown();

    // The profile OK works with (the host's is the first), or null.
    const ExecutableProfile *workingProfile() const;
    // The executable the current row shows; empty while it shows the Browse item.
    QString shownExecutable() const { return chosenExecutable(); }
    // A batch's profile and program: the profile's row becomes current, and the
    // program comes first in its box when the user chose it for the profile
    // before (a batch file from elsewhere chooses no program); else why not.
    QString chooseForBatch(int profile, const QString &executable);
    // What OK goes on, for the rows given.
    HandOffRequest handOffRequest(const QList<FileSnapshot> &rows) const;
    // Shows what OK would do now with the rows; nothing is written, deleted or
    // started.
    void showPreview(const QList<FileSnapshot> &rows) const;
    // The first widget of the selector, which the Tab key reaches from the list
    // (and which leads on to the current profile's row while that is out of view).
    QWidget *firstWidget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Another profile is current: the rows that give no line may change.
    void profileChanged();

private:
    QStringList profileNames() const;
    int rowOf(const QObject *widget) const;
    void showFrom(int first);
    void showRows();
    void showRow(int row);
    void bringIntoView(int profile);
    void clickProfile(int profile);
    void select(int profile);
    bool moveByArrow(int row, int step);
    void enterByTab(int row, bool backwards);
    QStringList items(int profile) const;
    QString shownItem(int profile) const;
    QString chosenExecutable() const;
    void updateAcceptButton();
    void fill(const QString &currentRowShows, int currentRowPosition);
    void save(const RecentChange &change);

    const QList<ExecutableProfile> &m_profiles;
    QMap<QString, QStringList> &m_recent;
    QString &m_currentLabel;
    int &m_current;
    bool &m_filling;
    const QString &m_lastDir;
    const QString &m_sessionDir;
    const bool m_hostedMode;
    Widgets m_widgets;
    QWidget *m_window;
    RecentExecutablesStore m_store; // Recent.xml, shared with other instances
    std::function<void(const QString &)> m_rememberProfile;

    QList<SelectorRow> m_rows; // the rows in view, the first showing m_first
    QList<int> m_rowProfile;   // the profile each row's label shows, -1 before any
    int m_first = 0;
    // Each profile's executables, as its box lists them before the Browse item;
    // profiles without any are left out.
    QHash<int, QStringList> m_executables;
    // The item each profile's box shows; left out: the first.
    QHash<int, int> m_shownItem;
    bool m_showing = false; // while the rows are set to show their profiles
    bool m_moving = false;  // while the arrow keys move the focus
};
