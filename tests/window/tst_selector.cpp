#include "Encodings.h"
#include "FileSizeLimit.h"
#include "WindowTest.h"
#include "recent/RecentExecutables.h"
#include "selector/ExecutableSelector.h"
#include "system/Platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <optional>

namespace {

// A file dialog's answer as the window keeps it: absolute on this system (on
// Windows a path without a drive takes the current one).
QString asKept(const QString &answer)
{
    // On Unix "/opt/k" comes back unchanged, while a relative answer is completed from the current
    // folder.
    return QFileInfo(answer).absoluteFilePath();
}

// The selector rows of a window, as a user sees them: the rows in view, row 0
// showing the profile first().
struct Selector
{
    explicit Selector(Dropvane &window)
        : grid(window.findChild<QGridLayout *>("MF_QGL_ExeLists")),
          ok(window.findChild<QPushButton *>("BF_QPB_AcceptButton")),
          bar(window.findChild<QScrollBar *>("selectorRowsBar"))
    {}

    int rows() const { return grid->count() / 3; }
    int first() const { return bar->value(); }
    void scrollTo(int profile) const { bar->setValue(profile); }
    // The radio button of a profile while it is in view, else null.
    QRadioButton *radioOf(int profile) const
    {
        return profile >= first() && profile < first() + rows() ? radio(profile - first())
                                                                : nullptr;
    }
    QScrollArea *area() const
    {
        return qobject_cast<QScrollArea *>(grid->parentWidget()->parentWidget()->parentWidget());
    }
    bool inView(int profile) const
    {
        QWidget *shown = radioOf(profile);
        return shown && area()->viewport()->rect().contains(
                            QRect(shown->mapTo(area()->viewport(), QPoint()), shown->size()));
    }
    QRadioButton *radio(int row) const { return widget<QRadioButton>(row, 0); }
    QComboBox *combo(int row) const { return widget<QComboBox>(row, 1); }
    QPushButton *remove(int row) const { return widget<QPushButton>(row, 2); }

    // The texts in the order of the list, with the "Browse.." item among them.
    QStringList items(int row) const
    {
        QStringList texts;
        for (int i = 0; i < combo(row)->count(); ++i)
            texts.append(combo(row)->itemText(i));
        return texts;
    }

    // Lists the rows whose box can be used. A row whose box and remove button disagree gives {-1},
    // which equals no expected list, so the comparison in the test fails.
    QList<int> enabledRows() const
    {
        QList<int> enabled;
        for (int row = 0; row < rows(); ++row) {
            // The combo box and the remove button go together.
            if (combo(row)->isEnabled() != remove(row)->isEnabled())
                return {-1};
            if (combo(row)->isEnabled())
                enabled.append(row);
        }
        return enabled;
    }

    // Has to come before choose() on a row other than the selected one, whose box is disabled
    // until then.
    void select(int row) const { QTest::mouseClick(radio(row), Qt::LeftButton); }

    // Chooses an item from the open list, as a user does with the keyboard.
    void choose(int row, const QString &text) const
    {
        // Going through the open list makes the box report a choice by the user, which setting its
        // current index from code would not. It also works for the item already shown, as when
        // "Browse.." is chosen again. The text has to be in the list. The waits matter, since a
        // popup still open would take the next click.
        QComboBox *box = combo(row);
        box->showPopup();
        QAbstractItemView *view = box->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(box->model()->index(box->findText(text), 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }

    // Gives null for an empty cell or a widget of another type. The methods above use the result
    // unchecked, so they need a row below rows().
    template <typename T> T *widget(int row, int column) const
    {
        QLayoutItem *item = grid->itemAtPosition(row, column);
        return item ? qobject_cast<T *>(item->widget()) : nullptr;
    }

    QGridLayout *grid;
    QPushButton *ok;
    QScrollBar *bar;
};

} // namespace

class TestSelector : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneRowPerProfileWithOnlyTheFirstUsable();
    void selectingARowMovesUsabilityAndOk();
    void labelsPastNinetyNineLeadBackToTheirRows();
    void theChosenProfileIsInView();
    void manyProfilesMakeOnlyTheRowsInView();
    void aProfileOutOfViewIsChosen_data();
    void aProfileOutOfViewIsChosen();
    void pickingFromTheBox_data();
    void pickingFromTheBox();
    void removeTakesTheShownExecutableOut();
    void hostedModeLeavesOkAsTheFormMadeIt();
    void restartShowsTheRememberedNewestFirst();
    void entriesOfUnknownRowsStayStored();
    void rowsSharedByTwoLabels();
    void twoWindowsShareTheStore();
    void damagedFilesNeverStopTheWindow_data();
    void damagedFilesNeverStopTheWindow();
    void filesInOtherEncodingsKeepTheirEntries();
    void damagedStoreIsKeptBeforeTheFirstSave();
    void failedSavesAreReported_data();
    void failedSavesAreReported();

private:
    // The window on the file-list page, shown unless told otherwise.
    Dropvane &start(bool shown = true)
    {
        // Settings and store are read while the window comes up, so a test has to write them
        // before this call.
        Dropvane &window = make();
        if (shown) {
            window.showFileListPage();
            window.show();
        }
        return window;
    }
};

// Each test writes the settings it needs.
void TestSelector::init()
{
    // No settings are passed here, unlike in fixtures whose tests share one set.
    setUpWorld();
}

void TestSelector::cleanup()
{
    tearDownWorld();
}

void TestSelector::oneRowPerProfileWithOnlyTheFirstUsable()
{
    // The second name holds a dot, as the labels do after their number, and the third is empty.
    // Both still get a row, the latter with the label "03.".
    m_environment->useProfiles({"Keldra", "Second.One", ""});
    Dropvane &window = start(false);
    const Selector selector(window);

    QCOMPARE(selector.rows(), 3);
    QCOMPARE(selector.radio(0)->text(), QString("01.Keldra"));
    QCOMPARE(selector.radio(1)->text(), QString("02.Second.One"));
    QCOMPARE(selector.radio(2)->text(), QString("03."));
    QVERIFY(selector.radio(0)->isChecked());
    QCOMPARE(selector.enabledRows(), QList<int>{0});
    // All radio buttons stay usable, or there would be no way to move to another row.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(selector.items(row), QStringList{"Browse.."});
        QVERIFY(selector.radio(row)->isEnabled());
        QVERIFY(!selector.remove(row)->icon().isNull());
    }
    // Nothing to start yet.
    QVERIFY(!selector.ok->isEnabled());
}

void TestSelector::selectingARowMovesUsabilityAndOk()
{
    m_environment->useProfiles({"Keldra", "Second", "Third"});
    // Just the third profile has an executable, so OK can be usable on row 2 and on no other.
    m_environment->writeRecent(TestEnvironment::recentXml({{"03.Third", "/opt/third"}}));
    Dropvane &window = start();
    const Selector selector(window);
    QVERIFY(!selector.ok->isEnabled());

    selector.select(2);
    QVERIFY(selector.radio(2)->isChecked());
    QVERIFY(!selector.radio(0)->isChecked());
    QCOMPARE(selector.enabledRows(), QList<int>{2});
    QVERIFY(selector.ok->isEnabled());

    // Row 1 shows "Browse..", which cannot be started, so OK goes off again.
    selector.select(1);
    QCOMPARE(selector.enabledRows(), QList<int>{1});
    QVERIFY(!selector.ok->isEnabled());

    // Clicking the checked row again changes nothing.
    selector.select(1);
    QCOMPARE(selector.enabledRows(), QList<int>{1});
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestSelector::labelsPastNinetyNineLeadBackToTheirRows()
{
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names.append(QString("P%1").arg(i));
    m_environment->useProfiles(names);
    Dropvane &window = start();
    const Selector selector(window);

    // Rows are relative to the ones in view.
    QCOMPARE(selector.rows(), 8);
    selector.scrollTo(98);
    QCOMPARE(selector.radio(0)->text(), QString("99.P98"));
    QCOMPARE(selector.radio(1)->text(), QString("100.P99"));
    selector.scrollTo(112);
    QCOMPARE(selector.radio(7)->text(), QString("120.P119"));
    for (int profile : {99, 119, 9}) {
        selector.scrollTo(qMin(profile, 112));
        selector.select(profile - selector.first());
        QVERIFY(selector.radioOf(profile)->isChecked());
        QCOMPARE(selector.enabledRows(), QList<int>{profile - selector.first()});
    }
}

// Arrow keys past the rows that show scroll to the profile they choose; one
// remembered past them shows at start, as OK works with it.
void TestSelector::theChosenProfileIsInView()
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names.append(QString("P%1").arg(i));
    m_environment->useProfiles(names);
    {
        Dropvane &window = start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Selector selector(window);
        QVERIFY(selector.inView(0));
        QVERIFY(!selector.inView(12));
        selector.radio(0)->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(selector.inView(12));
        QVERIFY(selector.radioOf(12)->isChecked());
        QCOMPARE(QApplication::focusWidget(), selector.radioOf(12));
        QCOMPARE(selector.enabledRows(), QList<int>{12 - selector.first()});
        // Only one profile is checked, wherever the rows stand.
        for (int row = 0; row < selector.rows(); ++row)
            QCOMPARE(selector.radio(row)->isChecked(), selector.first() + row == 12);
        // Up goes back the same way; past the first profile it stays.
        for (int i = 0; i < 14; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(selector.first(), 0);
        QVERIFY(selector.radio(0)->isChecked());
        QCOMPARE(QApplication::focusWidget(), selector.radio(0));
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    Dropvane &again = start();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    const Selector selector(again);
    QVERIFY(selector.radioOf(12) && selector.radioOf(12)->isChecked());
    QVERIFY(selector.inView(12));
}

void TestSelector::manyProfilesMakeOnlyTheRowsInView()
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names.append(QString("P%1").arg(i));
    m_environment->useProfiles(names);
    Dropvane &window = start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Selector selector(window);
    const auto label = [](int profile) {
        return QString("%1.P%2").arg(profile + 1, 2, 10, QChar('0')).arg(profile);
    };

    QCOMPARE(selector.rows(), 8);
    QCOMPARE(
        selector.grid->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(),
        8 * 3);
    QVERIFY(selector.bar->isVisible());
    QCOMPARE(selector.bar->maximum(), 1000 - 8);
    const int labelWidth = selector.radio(0)->width();

    // The wheel over the rows scrolls through the profiles (a row passes the
    // wheel on to the area's view, as a widget does with what it does not take).
    QWidget *view = selector.area()->viewport();
    const QPointF at = view->rect().center();
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(selector.first() > 0);
    QCOMPARE(selector.radio(0)->text(), label(selector.first()));

    // The end shows the last profile, in a column as wide as before; the current
    // profile is out of view, and no row is checked or usable.
    selector.scrollTo(selector.bar->maximum());
    QCOMPARE(selector.radio(7)->text(), label(999));
    QCOMPARE(selector.radio(0)->width(), labelWidth);
    for (int row = 0; row < selector.rows(); ++row)
        QVERIFY(!selector.radio(row)->isChecked());
    QCOMPARE(selector.enabledRows(), QList<int>());
    QTest::keyClick(selector.radio(3), Qt::Key_PageUp);
    QCOMPARE(selector.first(), 1000 - 16);

    // The focus stays on its row when the current profile's box scrolls away, and
    // does not jump to whatever comes next.
    selector.scrollTo(0);
    selector.combo(0)->setFocus();
    selector.scrollTo(1);
    QCOMPARE(QApplication::focusWidget(), selector.radio(0));

    // Tab into the selector lands on the current profile, brought back into view.
    selector.scrollTo(500);
    window.findChild<QPushButton *>("BF_QPB_CancelButton")->setFocus();
    selector.radio(0)->setFocus(Qt::TabFocusReason);
    QCOMPARE(selector.first(), 0);
    QCOMPARE(QApplication::focusWidget(), selector.radio(0));
    QVERIFY(selector.radio(0)->isChecked());
    QCOMPARE(selector.enabledRows(), QList<int>{0});
    // Shift+Tab coming back lands on its remove button, the last stop of its row.
    selector.scrollTo(500);
    window.findChild<QPushButton *>("BF_QPB_CancelButton")->setFocus();
    selector.radio(0)->setFocus(Qt::BacktabFocusReason);
    QCOMPARE(selector.first(), 0);
    QCOMPARE(QApplication::focusWidget(), selector.remove(0));
}

void TestSelector::aProfileOutOfViewIsChosen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("clicked") << "click";
    QTest::newRow("named on the command line") << "named";
    QTest::newRow("remembered from the last run") << "remembered";
    QTest::newRow("by a batch") << "batch";
}

// However a profile far past the rows in view is chosen, it comes into view, and
// OK hands over with it and its executable.
void TestSelector::aProfileOutOfViewIsChosen()
{
    QFETCH(QString, how);
    QByteArray xml = R"(<R><GENERAL><ENTRY name="Any" extention="*.*"/></GENERAL>)";
    for (int i = 0; i < 1000; ++i)
        xml += "<EXE name=\"P" + QByteArray::number(i) +
               R"("><FILECMD fileExt="txt"><TYPE interface="Any"><ENTRY tag="a" line="~file~"/>)"
               R"(</TYPE></FILECMD><CMD><ARG line="P)" +
               QByteArray::number(i) + R"("/><ARG line="~file~"/></CMD></EXE>)";
    m_environment->useSettings(xml + "</R>");
    m_environment->writeRecent(
        TestEnvironment::recentXml({{"01.P0", "/opt/p0"}, {"700.P699", "/opt/p699"}}));
    Dropvane *window = &start();
    QVERIFY(!Selector(*window).inView(699));

    const auto clickIt = [](Dropvane &shown) {
        const Selector selector(shown);
        selector.scrollTo(695);
        selector.select(699 - 695);
    };
    auto *selector = window->findChild<ExecutableSelector *>();
    if (how == "click") {
        clickIt(*window);
    } else if (how == "named") {
        QVERIFY(selector->chooseNamed("700.P699"));
    } else if (how == "remembered") {
        clickIt(*window);
        window = &start();
    } else {
        QCOMPARE(selector->chooseForBatch(699, QString()), QString());
    }
    const Selector shown(*window);
    QVERIFY(shown.inView(699));
    QVERIFY(shown.radioOf(699)->isChecked());
    QCOMPARE(shown.combo(699 - shown.first())->currentText(), QString("/opt/p699"));
    QCOMPARE(shown.enabledRows(), QList<int>{699 - shown.first()});

    window->addFileRow(file("a.txt"));
    QVERIFY(shown.ok->isEnabled());
    QMetaObject::invokeMethod(shown.ok, "click");
    QCOMPARE(m_system->starter.starts.size(), 1);
    QCOMPARE(m_system->starter.starts.first().first,
             Platform::programText(QFileInfo("/opt/p699").absoluteFilePath()));
    QCOMPARE(m_system->starter.starts.first().second,
             QStringList({"P699", m_environment->sessionDir() + "tmpSesFile0000.txt"}));
}

void TestSelector::pickingFromTheBox_data()
{
    QTest::addColumn<QStringList>("stored");  // under 01.Keldra, newest first
    QTest::addColumn<QStringList>("choices"); // items chosen in turn
    QTest::addColumn<QStringList>("answers"); // of the file dialog; none: cancelled
    QTest::addColumn<QStringList>("items");
    // What the box shows at the end, whether OK is usable then, and whether the store's bytes have
    // changed.
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("saved");

    QTest::newRow("browsing adds the executable in front")
        << QStringList{"/opt/old"} << QStringList{"Browse.."} << QStringList{"/opt/new tool"}
        << QStringList{asKept("/opt/new tool"), "/opt/old", "Browse.."} << asKept("/opt/new tool")
        << true << true;
    const QString absolute = QDir::current().absoluteFilePath("tools/k");
    QTest::newRow("a relative answer is made absolute")
        << QStringList() << QStringList{"Browse.."} << QStringList{"tools/k"}
        << QStringList{absolute, "Browse.."} << absolute << true << true;
    // The box showed /opt/k before. Choosing "Browse.." makes that item current, and a cancelled
    // dialog leaves it so, with OK off.
    QTest::newRow("cancelled browsing keeps Browse")
        << QStringList{"/opt/k"} << QStringList{"Browse.."} << QStringList()
        << QStringList{"/opt/k", "Browse.."} << "Browse.." << false << false;
    // The list is neither added to nor reordered, and the box stays at "Browse.." instead of
    // moving to the known path.
    QTest::newRow("browsing an executable already listed adds nothing")
        << QStringList{"/opt/a", asKept("/opt/b")} << QStringList{"Browse.."}
        << QStringList{"/opt/b"} << QStringList{"/opt/a", asKept("/opt/b"), "Browse.."}
        << "Browse.." << false << false;
    // Choosing "Browse.." first, with no answer waiting, turns OK off, so that the second choice
    // has to turn it on.
    QTest::newRow("choosing a listed executable enables OK and saves nothing")
        << QStringList{"/opt/a", "/opt/b"} << QStringList{"Browse..", "/opt/b"} << QStringList()
        << QStringList{"/opt/a", "/opt/b", "Browse.."} << "/opt/b" << true << false;
}

void TestSelector::pickingFromTheBox()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, items);
    QFETCH(QString, current);
    QFETCH(bool, ok);
    QFETCH(bool, saved);

    m_environment->useProfiles({"Keldra"});
    QList<QPair<QString, QString>> entries;
    for (const QString &file : stored)
        entries.append({"01.Keldra", file});
    m_environment->writeRecent(TestEnvironment::recentXml(entries));
    // Kept as bytes, so that the check further down notices a rewrite that changes the form alone.
    const QByteArray before = m_environment->readRecent();
    m_system->fileDialogs.answers.append(answers);
    Dropvane &window = start();
    const Selector selector(window);

    for (const QString &choice : choices)
        selector.choose(0, choice);
    QCOMPARE(selector.items(0), items);
    QCOMPARE(selector.combo(0)->currentText(), current);
    QCOMPARE(selector.ok->isEnabled(), ok);
    // The store holds the listed paths in the same order, without the "Browse.." item at the end.
    QCOMPARE(parseRecentExecutables(m_environment->readRecent()).value("01.Keldra"),
             items.mid(0, items.size() - 1));
    QCOMPARE(m_environment->readRecent() != before, saved);
    QVERIFY(m_system->messageBoxes.shown.isEmpty());

    // A dialog opens each time "Browse.." is chosen, a cancelled one included.
    QCOMPARE(m_system->fileDialogs.requests.size(), int(choices.count("Browse..")));
    // The first dialog of a run: the working folder when started from a shell,
    // else (as ctest starts the test, in its own folder) the home folder.
    const QString firstFolder = QDir::currentPath() == QCoreApplication::applicationDirPath()
                                    ? QDir::homePath()
                                    : QDir::currentPath();
    for (const OpenFileRequest &request : std::as_const(m_system->fileDialogs.requests)) {
        QCOMPARE(request.caption, QString("Please select Keldra Executable.."));
        QCOMPARE(request.directory, firstFolder);
        QCOMPARE(request.filter, Platform::executableFileFilter());
        QCOMPARE(request.parent, &window);
    }
}

void TestSelector::removeTakesTheShownExecutableOut()
{
    m_environment->useProfiles({"Keldra"});
    m_environment->writeRecent(TestEnvironment::recentXml(
        {{"01.Keldra", "/opt/a"}, {"01.Keldra", "/opt/b"}, {"01.Keldra", "/opt/c"}}));
    Dropvane &window = start();
    const Selector selector(window);
    // Reads the file anew on each call, so the checks see what was stored and not what the window
    // remembers.
    const auto stored = [&] {
        return parseRecentExecutables(m_environment->readRecent()).value("01.Keldra");
    };

    // The shown one goes, not the first.
    selector.choose(0, "/opt/b");
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    // The item after the removed one takes its place: of a, b and c, b goes and c is shown.
    // Removing c next brings up "Browse..", the item that followed it, and not the executable
    // before it.
    QCOMPARE(selector.items(0), QStringList({"/opt/a", "/opt/c", "Browse.."}));
    QCOMPARE(selector.combo(0)->currentText(), QString("/opt/c"));
    QVERIFY(selector.ok->isEnabled());
    QCOMPARE(stored(), QStringList({"/opt/a", "/opt/c"}));

    // The last executable gives way to the Browse item.
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList({"/opt/a", "Browse.."}));
    QCOMPARE(selector.combo(0)->currentText(), QString("Browse.."));
    QVERIFY(!selector.ok->isEnabled());
    QCOMPARE(stored(), QStringList{"/opt/a"});

    // With the Browse item shown there is nothing to remove.
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList({"/opt/a", "Browse.."}));
    QCOMPARE(stored(), QStringList{"/opt/a"});

    // The remove button acts on the shown item, so the last executable has to be chosen again
    // before it can go.
    selector.choose(0, "/opt/a");
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList{"Browse.."});
    QVERIFY(!selector.ok->isEnabled());
    // An emptied store is written as a file with an empty EXE element; the file is not deleted.
    QCOMPARE(m_environment->readRecent(), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));
}

void TestSelector::hostedModeLeavesOkAsTheFormMadeIt()
{
    // Hosted mode hides the selector, so it builds no rows; OK needs no executable.
    m_environment->useProfiles({"Keldra", "Second"});
    // Set before the window is made, as the mode decides whether the selector rows are built.
    m_environment->env.set("KRT_APPLICATION", "1");
    Dropvane &window = start();
    const Selector selector(window);

    QCOMPARE(selector.rows(), 0);
    QVERIFY(selector.ok->isEnabled());
}

void TestSelector::restartShowsTheRememberedNewestFirst()
{
    m_environment->useProfiles({"Keldra", "Other"});
    {
        // Made in a block of its own so that it is gone before the next window starts. What the
        // second one knows can then have come from the file alone.
        Dropvane window;
        window.showFileListPage();
        window.show();
        const Selector selector(window);
        m_system->fileDialogs.answers.enqueue("/opt/first");
        selector.choose(0, "Browse..");
        m_system->fileDialogs.answers.enqueue("/opt/second");
        selector.choose(0, "Browse..");
        // The box of row 1 is disabled until its row is selected.
        selector.select(1);
        m_system->fileDialogs.answers.enqueue("/opt/other");
        selector.choose(1, "Browse..");
    }

    Dropvane restarted;
    const Selector selector(restarted);
    // The path browsed last stands first and is the one shown, which is why OK is usable right
    // after the restart.
    QCOMPARE(selector.items(0),
             QStringList({asKept("/opt/second"), asKept("/opt/first"), "Browse.."}));
    QCOMPARE(selector.combo(0)->currentText(), asKept("/opt/second"));
    // Disabled rows are filled too.
    QCOMPARE(selector.items(1), QStringList({asKept("/opt/other"), "Browse.."}));
    QCOMPARE(selector.combo(1)->currentText(), asKept("/opt/other"));
    // This window has neither been shown nor clicked: the remembered executable of its first row
    // is enough.
    QVERIFY(selector.ok->isEnabled());
}

void TestSelector::entriesOfUnknownRowsStayStored()
{
    m_environment->useProfiles({"Keldra"});
    // Three labels that lead to no row here: a number past the single profile, an empty label and
    // one without a number.
    m_environment->writeRecent(TestEnvironment::recentXml({{"07.Gone", "/opt/gone"},
                                                           {"", "/opt/nameless"},
                                                           {"x.Odd", "/opt/odd"},
                                                           {"01.Keldra", "/opt/k"}}));
    Dropvane &window = start();
    const Selector selector(window);
    // None of the stray entries gets into the row's list.
    QCOMPARE(selector.items(0), QStringList({"/opt/k", "Browse.."}));

    m_system->fileDialogs.answers.enqueue("/opt/new");
    selector.choose(0, "Browse..");
    const QByteArray saved = m_environment->readRecent();
    // Looks for the paths in the raw bytes, whatever labels they stand under. Searching for a part
    // also finds "/opt/new" where the system puts a drive before it.
    for (const char *kept : {"/opt/gone", "/opt/nameless", "/opt/odd", "/opt/k", "/opt/new"})
        QVERIFY2(saved.contains(kept), kept);
}

void TestSelector::rowsSharedByTwoLabels()
{
    // The profile was renamed since these entries were stored, and a profile was
    // put before it.
    m_environment->useProfiles({"New", "Keldra"});
    // Row 0 is labelled "01.New" and finds two older keys with number 01. Row 1 is "02.Keldra" and
    // finds none, and no row has number 03.
    m_environment->writeRecent(TestEnvironment::recentXml(
        {{"01.Old", "/opt/old"}, {"03.Old", "/opt/older"}, {"01.Other", "/opt/x"}}));
    Dropvane &window = start();
    const Selector selector(window);

    // Without keys of their own name, rows take those of their number; the later
    // label in ascending order fills in front. Keys of no row stay stored.
    QCOMPARE(selector.items(0), QStringList({"/opt/x", "/opt/old", "Browse.."}));
    // The row goes by its own number 02: the entry stored under 03 does not move to it, although a
    // profile was put in front.
    QCOMPARE(selector.items(1), QStringList{"Browse.."});

    // Removing the shown path takes it out of the label it came from.
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList({"/opt/old", "Browse.."}));
    // The two entries with number 01 stood under different labels; the one that was not shown
    // keeps both its label and its path.
    QByteArray saved = m_environment->readRecent();
    QVERIFY(!saved.contains("/opt/x"));
    QVERIFY(saved.contains("name=\"01.Old\" file=\"/opt/old\""));
    QVERIFY(saved.contains("name=\"03.Old\" file=\"/opt/older\""));

    // Choosing an entry of the old label keeps it under the current one too...
    selector.choose(0, "/opt/old");
    saved = m_environment->readRecent();
    // Choosing a listed path does save here, because it was not yet stored under the row's present
    // label. The entry is copied and not moved, so the old label keeps it.
    QVERIFY(saved.contains("name=\"01.New\" file=\"/opt/old\""));
    QVERIFY(saved.contains("name=\"01.Old\" file=\"/opt/old\""));

    // ...and from then on the row has a key of its own: the old one fills it no more.
    Dropvane again;
    const Selector second(again);
    QCOMPARE(second.items(0), QStringList({"/opt/old", "Browse.."}));
}

void TestSelector::twoWindowsShareTheStore()
{
    // Two instances of the tool, each started on the same Recent.xml.
    m_environment->useProfiles({"Keldra"});
    m_environment->writeRecent(TestEnvironment::recentXml({{"01.Keldra", "/opt/old"}}));
    // Both windows are made before either saves, so each begins with /opt/old alone in its list.
    Dropvane first;
    Dropvane second;
    first.showFileListPage();
    first.show();
    second.showFileListPage();
    second.show();
    const Selector one(first);
    const Selector two(second);
    const auto stored = [&] {
        return parseRecentExecutables(m_environment->readRecent()).value("01.Keldra");
    };

    m_system->fileDialogs.answers.enqueue("/opt/a");
    one.choose(0, "Browse..");
    m_system->fileDialogs.answers.enqueue("/opt/b");
    two.choose(0, "Browse..");
    // The second window's box follows the file: the first one's choice is kept.
    const QString a = asKept("/opt/a"), b = asKept("/opt/b"), c = asKept("/opt/c");
    // The second window did not see /opt/a at its start. Had it saved the list it began with,
    // /opt/a would be gone; reading the file again first gives b, a, old.
    QCOMPARE(stored(), QStringList({b, a, "/opt/old"}));
    QCOMPARE(two.items(0), QStringList({b, a, "/opt/old", "Browse.."}));
    QCOMPARE(two.combo(0)->currentText(), b);

    // A removal in the first window stays removed after the second one saves.
    one.choose(0, "/opt/old");
    QTest::mouseClick(one.remove(0), Qt::LeftButton);
    // /opt/old was the last executable, so "Browse.." follows it and OK goes off. The list has
    // also picked up /opt/b, which came from the other window.
    QCOMPARE(one.items(0), QStringList({b, a, "Browse.."}));
    QCOMPARE(one.combo(0)->currentText(), QString("Browse.."));
    QVERIFY(!one.ok->isEnabled());
    m_system->fileDialogs.answers.enqueue("/opt/c");
    two.choose(0, "Browse..");
    // The second window still listed /opt/old when it browsed. Its save must not bring the entry
    // back.
    QCOMPARE(stored(), QStringList({c, b, a}));
    QCOMPARE(two.items(0), QStringList({c, b, a, "Browse.."}));
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestSelector::damagedFilesNeverStopTheWindow_data()
{
    QTest::addColumn<QByteArray>("settings"); // "dir": a folder in the file's place
    QTest::addColumn<QByteArray>("recent");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("executables"); // of the first row
    QTest::addColumn<QStringList>("warnings");    // titles, at start and on browsing

    const QByteArray goodSettings = R"(<R><EXE name="Keldra"/><EXE name="Other"/></R>)";
    const QByteArray goodRecent =
        R"(<DVN><EXE><ENTRY name="01.Keldra" file="/opt/k"/></EXE></DVN>)";
    // Opens 50,000 elements and closes none, with another profile at the bottom. The profile
    // before them is still read, the one inside is not, and the file counts as damaged.
    QByteArray deep = R"(<R><EXE name="Keldra"/>)";
    for (int i = 0; i < 50000; ++i)
        deep += "<X>";
    deep += R"(<EXE name="Deep"/>)";
    // The length is given because the data hold zero bytes: without it the array would end at the
    // first one and be empty.
    const QByteArray binary("\x00\x01\xff\xfe<<&&\x00", 9);
    const QString damagedRecent = "Damaged Recent XML file";
    const QString cannotOpen = "Can't Open Setting XML file";
    const QString damaged = "Damaged Setting XML file";
    QTest::newRow("settings unreadable") << QByteArray("dir") << goodRecent << QStringList()
                                         << QStringList() << QStringList{cannotOpen};
    QTest::newRow("settings empty")
        << QByteArray() << goodRecent << QStringList() << QStringList() << QStringList{damaged};
    QTest::newRow("settings binary")
        << binary << goodRecent << QStringList() << QStringList() << QStringList{damaged};
    // Breaks off inside the second name: the profile complete by then gets its row, the cut one
    // does not.
    QTest::newRow("settings truncated")
        << QByteArray(R"(<R><EXE name="Keldra"/><EXE name="Oth)") << goodRecent
        << QStringList{"01.Keldra"} << QStringList{"/opt/k", "Browse.."} << QStringList{damaged};
    QTest::newRow("settings deeply nested")
        << deep << goodRecent << QStringList{"01.Keldra"} << QStringList{"/opt/k", "Browse.."}
        << QStringList{damaged};
    // Two warnings, one from reading at the start and one from the save after browsing, which a
    // folder in the file's place makes fail.
    QTest::newRow("recent unreadable")
        << goodSettings << QByteArray("dir") << QStringList{"01.Keldra", "02.Other"}
        << QStringList{"Browse.."} << QStringList{damagedRecent, "Can't Save Recent XML file"};
    // An empty store gives no warning, whereas an empty settings file does.
    QTest::newRow("recent empty") << goodSettings << QByteArray()
                                  << QStringList{"01.Keldra", "02.Other"} << QStringList{"Browse.."}
                                  << QStringList();
    // One warning here, from the start: the file can be replaced, so the save after browsing goes
    // through.
    QTest::newRow("recent binary") << goodSettings << binary << QStringList{"01.Keldra", "02.Other"}
                                   << QStringList{"Browse.."} << QStringList{damagedRecent};
    QTest::newRow("recent truncated")
        << goodSettings
        << QByteArray(R"(<DVN><EXE><ENTRY name="01.Keldra" file="/opt/k"/><ENTRY name="01.K)")
        << QStringList{"01.Keldra", "02.Other"} << QStringList{"/opt/k", "Browse.."}
        << QStringList{damagedRecent};
}

void TestSelector::damagedFilesNeverStopTheWindow()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, recent);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, executables);
    QFETCH(QStringList, warnings);

    m_environment->useSettings(settings);
    // useSettings() has just written a plain file at this path, which has to go before a folder
    // can take its name.
    if (settings == "dir") {
        const QString path = qEnvironmentVariable("DROPVANE_SETTINGS");
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    }
    // A folder where a file is expected exists but cannot be read as one.
    if (recent == "dir")
        QVERIFY(QDir().mkpath(m_environment->recentFile()));
    else
        m_environment->writeRecent(recent);
    Dropvane &window = start();
    const Selector selector(window);

    QStringList shown;
    for (int row = 0; row < selector.rows(); ++row)
        shown.append(selector.radio(row)->text());
    // With unreadable settings both lists are empty: the window comes up without rows instead of
    // failing.
    QCOMPARE(shown, labels);
    // Without a row there is no box to browse from, so those cases end with the warnings of the
    // start.
    if (!labels.isEmpty()) {
        QCOMPARE(selector.items(0), executables);
        // Browsing still works, also where the store cannot be written.
        m_system->fileDialogs.answers.enqueue("/opt/new");
        selector.choose(0, "Browse..");
        QCOMPARE(selector.combo(0)->currentText(), asKept("/opt/new"));
        QVERIFY(selector.ok->isEnabled());
    }
    // Gathered after browsing, so the titles stand in the order in which the boxes came, those of
    // the start first.
    QStringList titles;
    for (const ShownMessage &message : std::as_const(m_system->messageBoxes.shown))
        titles.append(message.title);
    QCOMPARE(titles, warnings);
}

void TestSelector::filesInOtherEncodingsKeepTheirEntries()
{
    // A settings file saved as "Unicode" by a Windows editor, and a store in
    // Latin-1 without a declaration, as older versions of the tool wrote it.
    m_environment->useSettings(inUtf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<R>\r\n"
                                       "  <EXE name=\"Keldra\"/>\r\n  <EXE name=\"Größe\"/>\r\n"
                                       "</R>\r\n"));
    // Latin-1 bytes for these letters are not valid UTF-8, so the names and paths come out right
    // just if the reader notices the encoding.
    m_environment->writeRecent(inLatin1(TestEnvironment::recentXml(
        {{"02.Größe", "C:/Programme/Müller/k.exe"}, {"02.Größe", "C:/Programme/Bär/k.exe"}})));
    Dropvane &window = start();
    const Selector selector(window);
    QCOMPARE(selector.rows(), 2);
    QCOMPARE(selector.radio(1)->text(), QString("02.Größe"));
    // The label in the store matches the one made from the settings although the two files use
    // different encodings; both are compared as decoded text.
    QCOMPARE(selector.items(1),
             QStringList({"C:/Programme/Müller/k.exe", "C:/Programme/Bär/k.exe", "Browse.."}));

    // The first save used to keep only the new entry.
    selector.select(1);
    m_system->fileDialogs.answers.enqueue("/opt/neu");
    selector.choose(1, "Browse..");
    QString fault;
    // Compares the whole map, so an entry lost, doubled or put under a garbled label would show.
    // An empty fault says that the saved file reads to its end.
    QCOMPARE(parseRecentExecutables(m_environment->readRecent(), &fault),
             (RecentExecutableMap{
                 {"02.Größe",
                  {asKept("/opt/neu"), "C:/Programme/Müller/k.exe", "C:/Programme/Bär/k.exe"}}}));
    QVERIFY(fault.isEmpty());
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestSelector::damagedStoreIsKeptBeforeTheFirstSave()
{
    // A hand edit with a bare "&": what follows it cannot be read.
    m_environment->useProfiles({"Keldra"});
    const QByteArray damaged = "<DVN><EXE>\n<ENTRY name=\"01.Keldra\" file=\"/opt/a\"/>\n"
                               "<ENTRY name=\"01.Keldra\" file=\"/opt/R&D\"/>\n"
                               "<ENTRY name=\"01.Keldra\" file=\"/opt/c\"/>\n</EXE></DVN>\n";
    m_environment->writeRecent(damaged);
    // An older backup is never replaced: the damaged file goes beside it.
    const QString olderBackup = m_environment->recentFile() + ".bak";
    // With .bak taken, the next name to try is .bak.1.
    TestEnvironment::writeFile(olderBackup, "an older backup");
    const QString backup = olderBackup + ".1";
    Dropvane &window = start();
    const Selector selector(window);

    QCOMPARE(selector.items(0), QStringList({"/opt/a", "Browse.."}));
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage warning = m_system->messageBoxes.shown.first();
    QCOMPARE(warning.title, QString("Damaged Recent XML file"));
    const QString shownFile =
        QDir::toNativeSeparators(QDir::cleanPath(m_environment->recentFile()));
    // The line number is fixed by the text above; the reason after the colon is the parser's
    // wording and is left unchecked.
    QVERIFY2(warning.text.contains(shownFile + " could not be read in full (line 3: "),
             qPrintable(warning.text));
    // The warning names the backup before it exists, so the name has to be worked out at the start
    // in the same way as at the save.
    QVERIFY2(warning.text.contains(shownFile + ".bak.1."), qPrintable(warning.text));
    // Nothing is written before a save.
    QCOMPARE(m_environment->readRecent(), damaged);

    // Browsing brings on the first save, before which the damaged file is put aside.
    m_system->fileDialogs.answers.enqueue("/opt/new");
    selector.choose(0, "Browse..");
    QFile kept(backup);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The copy is the same byte for byte, so the entry for /opt/c, which could not be read, can
    // still be found there.
    QCOMPARE(kept.readAll(), damaged);
    // Closed here because the same object is opened again after the next save.
    kept.close();
    // The new store holds what could be read of the old one, behind the new path.
    QCOMPARE(parseRecentExecutables(m_environment->readRecent()).value("01.Keldra"),
             QStringList({asKept("/opt/new"), "/opt/a"}));

    // Only the damaged file is kept, not the saves after it.
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    // Removing the shown path has saved a second time. A backup made anew at each save would by
    // now hold the repaired file instead of the damaged one.
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QCOMPARE(TestEnvironment::readFile(olderBackup), QByteArray("an older backup"));
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
}

void TestSelector::failedSavesAreReported_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reason"); // empty: no warning

    // The file is read again before each change.
    QTest::newRow("a folder in the file's place") << "folder"
                                                  << "/opt/new"
                                                  << "It is a folder, not a file";
#ifdef Q_OS_UNIX
    QTest::newRow("file-size limit") << "size limit"
                                     << "/opt/new"
                                     << "File too large";
#endif
    // Not a failure: the path is left out (with a note on standard error), the
    // rest is saved.
    QTest::newRow("a path XML cannot carry")
        << "none" << QString("/opt/k") + QChar(0xD800) << QString();
}

void TestSelector::failedSavesAreReported()
{
    QFETCH(QString, failure);
    QFETCH(QString, chosen);
    QFETCH(QString, reason);

    m_environment->useProfiles({"Keldra"});
    QByteArray old = "<DVN>\n    <EXE>\n";
    for (int i = 0; i < 40; ++i)
        old += "        <ENTRY name=\"01.Keldra\" file=\"/opt/tool-" + QByteArray::number(i) +
               "\"/>\n";
    old += "    </EXE>\n</DVN>\n";
    m_environment->writeRecent(old);
    Dropvane &window = start();
    const Selector selector(window);
    QVERIFY(m_system->messageBoxes.shown.isEmpty());

    if (failure == "folder") {
        QVERIFY(QFile::remove(m_environment->recentFile()));
        QVERIFY(QDir().mkpath(m_environment->recentFile()));
    }
    if (failure == "none")
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("left out \"" +
                                                QRegularExpression::escape(asKept("/opt/k")) +
                                                "U\\+D800\""));
    m_system->fileDialogs.answers.enqueue(chosen);
    {
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
        // Makes the write fail part-way, even for root.
        std::optional<FileSizeLimit> limit;
        if (failure == "size limit")
            QVERIFY(limit.emplace(1024).isActive());
#endif
        selector.choose(0, "Browse..");
    }

    // Listed for this run in any case.
    QCOMPARE(selector.combo(0)->currentText(), asKept(chosen));
    QVERIFY(selector.ok->isEnabled());
    if (failure == "folder")
        QVERIFY(QFileInfo(m_environment->recentFile()).isDir());
    else
        QCOMPARE(m_environment->readRecent(), old);
    if (reason.isEmpty()) {
        QVERIFY(m_system->messageBoxes.shown.isEmpty());
        return;
    }
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage warning = m_system->messageBoxes.shown.first();
    QCOMPARE(warning.title, QString("Can't Save Recent XML file"));
    QVERIFY(warning.hasParent);
    const QString shownFile =
        QDir::toNativeSeparators(QDir::cleanPath(m_environment->recentFile()));
    QVERIFY2(warning.text.contains(shownFile + " (" + reason + ").\n"), qPrintable(warning.text));
}

QTEST_MAIN(TestSelector)
#include "tst_selector.moc"
