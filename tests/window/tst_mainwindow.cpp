/*
 * Checks the main window around its start: the mode and title it takes from the environment, where
 * it finds its settings, what it reports when settings, user folder or state file are missing or
 * damaged, how it fits the screen, and what it remembers for the next run. A test prepares files
 * and variables through m_environment, then builds a window with make() or start(), since the
 * window has to find them when it starts. make() leaves the window hidden, so tests about
 * visibility, size or focus call show() and wait for it. Messages, exit codes and standard error
 * text are collected in m_system and add up over several windows of one test.
 */
#include "WindowTest.h"
#include "recent/WindowState.h"
#include "system/Platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

class TestMainWindow : public WindowTest
{
    Q_OBJECT

private slots:
    // Each test writes the settings it needs.
    void init() { setUpWorld(); }
    // Runs after a failed test as well, so changed variables and files do not leak into the next
    // one.
    void cleanup() { tearDownWorld(); }

    void startsOnTheDropPageInItsMode_data();
    void startsOnTheDropPageInItsMode();
    void imagesLoad();
    void createsTheUserFolderInItsHomeOnly();
    void leavesAnExistingUserFolderAlone();
    void cancelExitsWithTen_data();
    void cancelExitsWithTen();
    void missingSettingsAreReported();
    void readsSettingsFromTheConfigurationFolders_data();
    void readsSettingsFromTheConfigurationFolders();
    void damagedSettingsAreReportedAndKeptInPart();
    void unusableUserFolderIsReported();
    void settingsStatusLine();
    void noProfilesAreExplained();
    void staysWithinTheScreen_data();
    void staysWithinTheScreen();
    void longTextsAreCutShortOnScreenOnly();
    void theFrameFitsTheScreen();
    void remembersTheProfileAndThePlace();
    void aDamagedStateIsIgnored();
    void aLinkAtTheStateFileIsLeftAsItIs();
};

void TestMainWindow::startsOnTheDropPageInItsMode_data()
{
    // An empty name means that no variable is set at all.
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("title");

    QTest::newRow("standalone") << QByteArray() << QByteArray() << "Dropvane v0.3a[DM]";
    QTest::newRow("hosted") << QByteArray("KRT_APPLICATION") << QByteArray("1")
                            << "Dropvane v0.3a[AM]";
#ifndef Q_OS_WIN
    // Windows keeps no variable with an empty value: setting one removes it.
    QTest::newRow("hosted, empty value")
        << QByteArray("KRT_APPLICATION") << QByteArray("") << "Dropvane v0.3a[AM]";
#endif
    // The name has to match in its letter case: with the small-letter variable the window keeps
    // the standalone title.
    QTest::newRow("other letter case stays standalone")
        << QByteArray("krt_application") << QByteArray("1") << "Dropvane v0.3a[DM]";
}

void TestMainWindow::startsOnTheDropPageInItsMode()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, title);

    m_environment->useProfiles({"Keldra"});
    // Has to come before make(), which builds the window in the mode found in the environment.
    if (!variable.isEmpty())
        m_environment->env.set(variable, value);
    Dropvane &window = make();
    window.show();

    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.windowTitleText(), title);
    QCOMPARE(window.findChild<QStackedWidget *>("DVN_SW_MainPage")->currentIndex(), 0);
    // The expected title also tells the mode, "[AM]" being the hosted one, so the table needs no
    // extra column.
    const bool hosted = title.endsWith("[AM]");
    auto *executables = window.findChild<QGroupBox *>("MF_QGB_Executable");
    // isHidden() is asked here because the group is on the page that is not showing: isVisible()
    // would be false in both modes. After the switch to the file list page, isVisible() can tell
    // them apart.
    QCOMPARE(executables->isHidden(), hosted);

    window.showFileListPage();
    QCOMPARE(window.findChild<QStackedWidget *>("DVN_SW_MainPage")->currentIndex(), 1);
    QCOMPARE(executables->isVisible(), !hosted);
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestMainWindow::imagesLoad()
{
    m_environment->useProfiles({"Keldra"});
    Dropvane &window = make();

    // The icons need the ICO image plugin; the picture is a PNG. Where the window
    // takes the desktop entry's icon, it is square at every size.
    QVERIFY(!window.windowIcon().isNull());
    if (Platform::usesDesktopIcon()) {
        for (const QSize &size : window.windowIcon().availableSizes())
            QCOMPARE(size.width(), size.height());
        QVERIFY(window.windowIcon().availableSizes().contains(QSize(48, 48)));
    }
    // The pixmap is tested and not the icon, because a QIcon made from a file name is not null
    // even when the image cannot be read.
    QVERIFY(!QIcon(":/files/images/unCheck.ico").pixmap(20, 20).isNull());
    QVERIFY(!window.findChild<QLabel *>("MP01_QL_Crest")->pixmap().isNull());
}

void TestMainWindow::createsTheUserFolderInItsHomeOnly()
{
    m_environment->useProfiles({"Keldra"});
    // A home that is not there (a mistyped USERPROFILE) is named, and not made.
    const QString missing = m_environment->profileDir() + "/deeper/still";
    // Neither "deeper" nor "still" exists. The check on "deeper" below would catch a tool that
    // created the parents on its way.
    m_environment->env.set("USERPROFILE", QFile::encodeName(missing));
    make();
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, QString("Can't Write User Folder"));
    QVERIFY2(m_system->messageBoxes.shown.first().text.contains(QDir::toNativeSeparators(missing) +
                                                                " does not exist"),
             qPrintable(m_system->messageBoxes.shown.first().text));
    QVERIFY(!QFileInfo::exists(m_environment->profileDir() + "/deeper"));

    const QString profile = m_environment->profileDir() + "/home";
    // Only the home is made here. The ".dvn" folder in it is left for the window to create.
    QVERIFY(QDir().mkpath(profile));
    m_environment->env.set("USERPROFILE", QFile::encodeName(profile));
    make();
    // The count is still the one from the first window, so the second start added no message.
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QVERIFY(QFileInfo(profile + "/.dvn").isDir());
    // A first start leaves the empty store behind.
    QFile recent(profile + "/.dvn/Recent.xml");
    QVERIFY(recent.open(QIODevice::ReadOnly));
    QCOMPARE(recent.readAll(), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));
}

void TestMainWindow::leavesAnExistingUserFolderAlone()
{
    m_environment->useProfiles({"Keldra"});
    // sessionDir() ends with a separator, so file names are appended to it directly, while
    // profileDir() needs a "/" added.
    QVERIFY(QDir().mkpath(m_environment->sessionDir()));
    TestEnvironment::writeFile(m_environment->sessionDir() + "tmpSesFile0000.txt", "kept\n");
    const QByteArray recent = "<DVN><EXE><ENTRY name=\"01.Keldra\" file=\"/opt/k\"/></EXE></DVN>";
    m_environment->writeRecent(recent);
    make();

    // The full listing is compared, so a start that removed the old session file or added a file
    // of its own would fail here.
    QCOMPARE(QDir(m_environment->sessionDir()).entryList(QDir::Files),
             QStringList({"Recent.xml", "tmpSesFile0000.txt"}));
    // Compared byte for byte: reading the store at startup must not rewrite it in the tool's own
    // layout.
    QCOMPARE(m_environment->readRecent(), recent);
}

void TestMainWindow::cancelExitsWithTen_data()
{
    QTest::addColumn<bool>("hosted");
    QTest::newRow("standalone") << false;
    QTest::newRow("hosted") << true;
}

void TestMainWindow::cancelExitsWithTen()
{
    QFETCH(bool, hosted);

    m_environment->useProfiles({"Keldra"});
    if (hosted)
        m_environment->env.set("KRT_APPLICATION", "1");
    Dropvane &window = make();
    window.showFileListPage();
    window.show();

    QTest::mouseClick(window.findChild<QPushButton *>("BF_QPB_CancelButton"), Qt::LeftButton);
    // Cancel exits with 10 in both modes, which lets a caller tell it from the 0 that follows OK.
    QCOMPARE(m_system->exits.codes, QList<int>{10});
    QVERIFY(m_system->starter.starts.isEmpty());
}

void TestMainWindow::missingSettingsAreReported()
{
    // Neither the file nor its folder is created, so the variable names a path that cannot be
    // opened.
    const QString path = m_environment->profileDir() + "/settings/Setting.xml";
    m_environment->env.set("DROPVANE_SETTINGS", QFile::encodeName(path));
    Dropvane &window = make();

    // What the lookup says, shown before the window: without a parent.
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage &message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Can't Open Setting XML file"));
    QVERIFY2(message.text.contains("Can't Open : " + path + "\nThe file does not exist."),
             qPrintable(message.text));
    QVERIFY(!message.hasParent);
    // No settings means no profiles: the grid stays empty, and OK has nothing it could start.
    QCOMPARE(window.findChild<QGridLayout *>("MF_QGL_ExeLists")->count(), 0);
    QVERIFY(!window.findChild<QPushButton *>("BF_QPB_AcceptButton")->isEnabled());
}

void TestMainWindow::readsSettingsFromTheConfigurationFolders_data()
{
    QTest::addColumn<bool>("inUserFolder");
    QTest::addColumn<bool>("inSystemFolder");
    QTest::addColumn<QString>("firstLabel");

    QTest::newRow("system folder alone") << false << true << "01.System";
    QTest::newRow("the user's wins over the system's") << true << true << "01.User";
}

void TestMainWindow::readsSettingsFromTheConfigurationFolders()
{
    QFETCH(bool, inUserFolder);
    QFETCH(bool, inSystemFolder);
    QFETCH(QString, firstLabel);

    const auto write = [](const QString &folder, const QByteArray &name) {
        // QVERIFY only returns from the lambda. A failure here is recorded, but the test itself
        // carries on.
        QVERIFY(QDir().mkpath(folder + "/dropvane"));
        TestEnvironment::writeFile(folder + "/dropvane/Setting.xml",
                                   "<R><EXE name=\"" + name + "\"/></R>");
    };
    // Each folder gets a profile name of its own, so the first label shows which of the files was
    // read.
    if (inUserFolder)
        write(m_environment->userConfigDir(), "User");
    if (inSystemFolder)
        write(m_environment->systemConfigDir(), "System");
    Dropvane &window = make();

    QVERIFY(m_system->messageBoxes.shown.isEmpty());
    const auto *radio = qobject_cast<QRadioButton *>(
        window.findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(0, 0)->widget());
    QVERIFY(radio);
    QCOMPARE(radio->text(), firstLabel);
}

void TestMainWindow::damagedSettingsAreReportedAndKeptInPart()
{
    m_environment->useSettings("<R>\n<EXE name=\"Keldra\"/>\n<EXE name=\"Other\"/>\n<EXE name=");
    Dropvane &window = make();

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage &message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Damaged Setting XML file"));
    QCOMPARE(message.text, qEnvironmentVariable("DROPVANE_SETTINGS") +
                               "\nline 4, column 10: Premature end of document.\n\n"
                               "Only what comes before that point was read.");
    // Each profile takes three cells of the grid, so 6 stands for the two complete profiles; the
    // one cut off is dropped.
    QCOMPARE(window.findChild<QGridLayout *>("MF_QGL_ExeLists")->count(), 6);
}

void TestMainWindow::unusableUserFolderIsReported()
{
    m_environment->useProfiles({"Keldra"});
    // A file where the per-user folder belongs.
    QVERIFY(QDir().mkpath(m_environment->profileDir()));
    // With a plain file under this name the folder cannot be created, whatever rights the user
    // has.
    TestEnvironment::writeFile(m_environment->profileDir() + "/.dvn", "not a folder");
    Dropvane &window = make();
    window.show();

    // Only the first message is fixed by this test; others may follow it.
    QVERIFY(!m_system->messageBoxes.shown.isEmpty());
    const ShownMessage &message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Can't Write User Folder"));
    QVERIFY2(message.text.startsWith("Can't write : " + m_environment->sessionDir() + "\n"),
             qPrintable(message.text));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(m_environment->profileDir() + "/.dvn") +
                                   " is a file, not a folder."),
             qPrintable(message.text));
    // The window still starts with its profiles.
    QCOMPARE(window.findChild<QGridLayout *>("MF_QGL_ExeLists")->count(), 3);
    QVERIFY(window.isVisible());
}

namespace {
// Gives the widget's rectangle in the window's own coordinates, so that it can be compared with
// window->rect(). The widget has to be a descendant of the window, as mapTo() requires.
QRect geometryIn(const QWidget *window, const QWidget *widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Clicks a radio button on its indicator, which is inside it however wide its
// grid column makes it.
void clickRadio(QRadioButton *radio)
{
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

} // namespace

void TestMainWindow::staysWithinTheScreen_data()
{
    QTest::addColumn<int>("profiles");
    QTest::addColumn<int>("nameLength");
    // Length of the remembered path in characters, the leading "/" included: 429 means the slash
    // and 428 letters.
    QTest::addColumn<int>("pathLength");

    QTest::newRow("sample-sized") << 2 << 6 << 20;
    QTest::newRow("long path") << 1 << 6 << 429;
    QTest::newRow("long name") << 1 << 160 << 20;
    QTest::newRow("200 profiles") << 200 << 6 << 20;
    // Combines the extremes of the rows above, in case each one fits alone but not together with
    // the others.
    QTest::newRow("all at once") << 200 << 160 << 429;
}

void TestMainWindow::staysWithinTheScreen()
{
    QFETCH(int, profiles);
    QFETCH(int, nameLength);
    QFETCH(int, pathLength);

    QStringList names;
    // All names are the same; the number put before each one still makes the labels differ.
    for (int i = 0; i < profiles; ++i)
        names.append(QString(nameLength, QChar('n')));
    m_environment->useProfiles(names);
    const QString path = "/" + QString(pathLength - 1, QChar('p'));
    // Remembers a program for the first profile, which is what lets OK be enabled further down.
    m_environment->writeRecent(TestEnvironment::recentXml({{"01." + names.first(), path}}));
    Dropvane &window = make();
    window.showFileListPage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The larger of the layout's minimum and the one set by hand, taken separately for width and
    // height, is how small the window can really get.
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    // This limit is fixed, so it holds on whatever screen the test runs. The next check uses the
    // actual screen, which differs between machines.
    QVERIFY2(minimum.width() <= 1280 && minimum.height() <= 1024,
             qPrintable(QString("minimum %1 x %2").arg(minimum.width()).arg(minimum.height())));
    const QSize available = window.screen()->availableGeometry().size();
    QVERIFY2(window.width() <= available.width() && window.height() <= available.height(),
             qPrintable(QString("shown %1 x %2").arg(window.width()).arg(window.height())));

    // At its minimum size every control is still inside the window.
    window.resize(minimum);
    // Lets the pending resize and layout events run; without it the button positions could still
    // be the old ones.
    QTest::qWait(0);
    for (const char *name : {"BF_QPB_AcceptButton", "BF_QPB_CancelButton"}) {
        auto *button = window.findChild<QPushButton *>(name);
        QVERIFY2(window.rect().contains(geometryIn(&window, button)), name);
        QVERIFY2(button->isVisible(), name);
    }
    QVERIFY(window.findChild<QPushButton *>("BF_QPB_AcceptButton")->isEnabled());

    // The last profile can be reached and chosen (a lone one stays checked).
    // The rows are the ones in view: scrolled to the end, the last shows the last
    // profile.
    auto *grid = window.findChild<QGridLayout *>("MF_QGL_ExeLists");
    // The grid holds widgets only for the rows in view, and the separate scroll bar picks the
    // profile shown in the first of them. Its value plus a grid row is therefore the index of a
    // profile.
    auto *area = window.findChild<QScrollArea *>("MF_QSA_ExeLists");
    auto *rowsBar = window.findChild<QScrollBar *>("selectorRowsBar");
    rowsBar->setValue(rowsBar->maximum());
    const int lastRow = grid->count() / 3 - 1;
    // For example, with 200 profiles and 8 rows in the grid, the bar ends at 192 and the last row
    // is 7, which gives index 199.
    QCOMPARE(rowsBar->value() + lastRow, profiles - 1);
    auto *last = qobject_cast<QRadioButton *>(grid->itemAtPosition(lastRow, 0)->widget());
    // Mapped to the viewport and not to the window, because a row may lie inside the window and
    // still be clipped by the scroll area.
    const QRect inViewport(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(area->viewport()->rect().contains(inViewport));
    clickRadio(last);
    QVERIFY(last->isChecked());
    // Choosing a profile also enables the program box beside it, in column 1.
    QCOMPARE(grid->itemAtPosition(lastRow, 1)->widget()->isEnabled(), true);
    // Up to eight rows show without scrolling.
    QCOMPARE(rowsBar->isVisible(), profiles > 8);
}

void TestMainWindow::theFrameFitsTheScreen()
{
    // A hundred rows ask for more than the screen's height: the window takes what
    // the screen has, its title bar and borders included.
    m_environment->useProfiles({"Keldra"});
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names.append(QString("f%1.txt").arg(i));
    Dropvane &window = start(names);
    const QRect available = window.screen()->availableGeometry();
    // If the wish already fits, nothing has to be cut down and the test would prove nothing.
    if (window.sizeHint().height() <= available.height())
        QSKIP("this screen is tall enough for the window's wish (a Windows screen here)");
    // Retried because the window system may place and frame the window some time after it is
    // shown.
    QTRY_VERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QString("frame %1,%2 %3 x %4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
    // Makes sure that there is a frame at all: without one, both rectangles are equal and the
    // check above says nothing about title bar and borders.
    QVERIFY(window.frameGeometry() != window.geometry());
}

void TestMainWindow::remembersTheProfileAndThePlace()
{
    m_environment->useProfiles({"Keldra", "Viewer"});
    // Looks up m_window at every call, so it follows the window that make() built last. It gives
    // null for an empty cell, which the hosted check at the end relies on.
    const auto radio = [this](int row) -> QRadioButton * {
        const QLayoutItem *item =
            m_window->findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(row, 0);
        return item ? qobject_cast<QRadioButton *>(item->widget()) : nullptr;
    };
    Dropvane &first = make();
    first.showFileListPage();
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    clickRadio(radio(1));
    const QRect place(60, 70, 520, 420);
    first.setGeometry(place);
    const QString state = m_environment->sessionDir() + "Dropvane.ini";
    // Reads the same state file as the window, for the same settings file. It is const, so the
    // later write goes through a temporary copy, which still works on that file.
    const WindowStateStore store(state, qEnvironmentVariable("DROPVANE_SETTINGS"));
    // Retried because the new place is not expected in the file right after the move.
    QTRY_COMPARE(store.read(nullptr).geometry, place);
    QCOMPARE(store.read(nullptr).profileLabel, QString("02.Viewer"));

    // The next run starts on that profile, where the window stood.
    Dropvane &second = make();
    QVERIFY(radio(1)->isChecked());
    QCOMPARE(second.geometry(), place);

    // A place on no screen there is now is not taken back.
    WindowStateStore(store).rememberGeometry(QRect(5000, 70, 520, 420));
    Dropvane &third = make();
    QVERIFY(third.geometry() != QRect(5000, 70, 520, 420));
    // Only the place is refused; the remembered profile is still taken from the same file.
    QVERIFY(radio(1)->isChecked());

    // Hosted mode works with the first profile, whatever was chosen before.
    make(true);
    // Hosted mode may come without a radio button in this cell, so a missing one is accepted as
    // well.
    QVERIFY(radio(0) == nullptr || radio(0)->isChecked());
    QVERIFY(m_system->standardError.text.isEmpty());
}

void TestMainWindow::aDamagedStateIsIgnored()
{
    m_environment->useProfiles({"Keldra", "Viewer"});
    // A folder where the state file should be: it cannot be read.
    QVERIFY(QDir().mkpath(m_environment->sessionDir() + "Dropvane.ini"));
    Dropvane &window = make();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Exactly one line for the whole start. The trouble goes to standard error and, as checked
    // below, not into a message box, because the window works without the state.
    QCOMPARE(m_system->standardError.text.count('\n'), 1);
    QVERIFY2(m_system->standardError.text.startsWith("dropvane: the remembered window state in "),
             qPrintable(m_system->standardError.text));
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

// A link where the state file goes: its target is never written, and the window
// says once that its place is not remembered.
void TestMainWindow::aLinkAtTheStateFileIsLeftAsItIs()
{
#ifdef Q_OS_WIN
    // A shortcut is an ordinary file to the tool, so the case tested here cannot be set up this
    // way.
    QSKIP("QFile::link makes a shortcut here, a file that the file system does not follow");
#endif
    const QString target = m_environment->profileDir() + "/elsewhere.txt";
    QVERIFY(QDir().mkpath(m_environment->sessionDir()));
    {
        // The block closes the file, and so writes it out, before the window starts.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not the tool's\n");
    }
    const QString state = m_environment->sessionDir() + "Dropvane.ini";
    // Some systems or accounts do not allow links; that is no failure of the window.
    if (!QFile::link(target, state))
        QSKIP("no symbolic link can be made here");
    m_environment->useProfiles({"Keldra", "Viewer"});
    Dropvane &window = make();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The move is what makes the window try to save its place, and so what brings up the report.
    window.setGeometry(QRect(60, 70, 520, 420));
    QTRY_VERIFY(m_system->standardError.text.contains("not remembered this time"));
    // A second move gives the window a reason to save, and to complain, once more.
    window.setGeometry(QRect(80, 90, 520, 420));
    // Long enough for a delayed save to take place. Counting at once could miss a second report.
    QTest::qWait(600);
    QCOMPARE(m_system->standardError.text.count("not remembered this time"), 1);
    QVERIFY2(m_system->standardError.text.contains(QDir::toNativeSeparators(state) +
                                                   ": It is a symbolic link (to "),
             qPrintable(m_system->standardError.text));
    // Replacing the link with a new file would leave the target unharmed too, so the link itself
    // is checked as well.
    QVERIFY(QFileInfo(state).isSymLink());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not the tool's\n"));
    // One match means that no backup or temporary copy was left beside the target. Hidden files
    // are included in the search.
    QCOMPARE(QDir(m_environment->profileDir())
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter("elsewhere")
                 .size(),
             1);
}

void TestMainWindow::longTextsAreCutShortOnScreenOnly()
{
    const QString longName = "Kel&dra " + QString(160, QChar('n'));
    // The names are put into the XML as they are, so "&" has to be escaped here. The window works
    // with the decoded form, "A&B".
    m_environment->useProfiles({longName.toHtmlEscaped(), "A&amp;B"});
    // Five characters of "/opt/" and 424 letters make a path of 429.
    const QString path = "/opt/" + QString(424, QChar('p'));
    m_environment->writeRecent(TestEnvironment::recentXml({{"02.A&B", path}}));
    Dropvane &window = make();
    window.showFileListPage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *grid = window.findChild<QGridLayout *>("MF_QGL_ExeLists");
    QCOMPARE(grid->count(), 6);
    auto radio = [grid](int row) {
        return qobject_cast<QRadioButton *>(grid->itemAtPosition(row, 0)->widget());
    };
    auto combo = [grid](int row) {
        return qobject_cast<QComboBox *>(grid->itemAtPosition(row, 1)->widget());
    };

    // The long label is elided, "&" is doubled so that it shows as written, and
    // the whole label is in the tooltip.
    QVERIFY(radio(0)->text().startsWith("01.Kel&&dra nnn"));
    // The whole label has 171 characters: 3 for "01.", 8 for "Kel&dra " and 160 letters.
    QVERIFY(radio(0)->text().size() < 60);
    QCOMPARE(radio(0)->toolTip(), "01." + longName);
    // In a button text a single "&" marks a shortcut key and is not shown, hence the doubling even
    // in a short label.
    QCOMPARE(radio(1)->text(), QString("02.A&&B"));
    // A label that fits has no tooltip, as it would only repeat the text.
    QVERIFY(radio(1)->toolTip().isEmpty());

    // The box keeps its width and shows the whole path in its tooltip and list.
    clickRadio(radio(1));
    QComboBox *box = combo(1);
    // The box holds the full path as its text; only the drawing is cut to the width.
    QCOMPARE(box->currentText(), path);
    QCOMPARE(box->toolTip(), path);
    QVERIFY(box->width() < 600);
    QCOMPARE(box->itemData(0, Qt::ToolTipRole).toString(), path);
    QVERIFY(window.findChild<QPushButton *>("BF_QPB_AcceptButton")->isEnabled());

    // The whole labels remain the keys of the store. The window keeps a dialog's
    // answer made absolute (on Windows with the current drive).
    const QString b = QFileInfo("/opt/b").absoluteFilePath();
    const QString k = QFileInfo("/opt/k").absoluteFilePath();
    // Has to be queued before the entry is chosen, because choosing it asks for a file and takes
    // the next answer.
    m_system->fileDialogs.answers.enqueue("/opt/b");
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    // The last entry of the list is the one that asks for a file, after the remembered programs.
    // The first profile remembers none, so there it is entry 0.
    box->view()->setCurrentIndex(box->model()->index(box->count() - 1, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    // Retried, as the choice may be handled only after the key press has returned.
    QTRY_COMPARE(box->currentText(), b);
    clickRadio(radio(0));
    m_system->fileDialogs.answers.enqueue("/opt/k");
    combo(0)->showPopup();
    QTRY_VERIFY(combo(0)->view()->isVisible());
    combo(0)->view()->setCurrentIndex(combo(0)->model()->index(0, 0));
    QTest::keyClick(combo(0)->view(), Qt::Key_Return);
    QTRY_COMPARE(combo(0)->currentText(), k);
    const QByteArray saved = m_environment->readRecent();
    // The label is stored whole and with "&" as XML writes it, neither doubled nor elided as on
    // the screen. Saving a shortened label would lose the program at the next start.
    QVERIFY2(saved.contains(("name=\"02.A&amp;B\" file=\"" + b + "\"").toUtf8()),
             saved.constData());
    QVERIFY2(saved.contains(
                 ("name=\"01." + longName.toHtmlEscaped() + "\" file=\"" + k + "\"").toUtf8()),
             saved.constData());
}

void TestMainWindow::settingsStatusLine()
{
    m_environment->useSettings(R"(<R><GENERAL><ENTRY name="Image" extension="*.png"/></GENERAL>
<EXE name="Keldra"><FILECMD fileExt="txt"/><CMD><ARG line="~file~"/></CMD></EXE></R>)");
    Dropvane &window = make();
    window.show();
    const QString path = qEnvironmentVariable("DROPVANE_SETTINGS");

    // One line at the bottom, no box: which file, how many problems.
    auto *status = window.findChild<QToolButton *>("MF_QTB_SettingsStatus");
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->text(), QString("Setting.xml: 1 problem"));
    QVERIFY(status->toolTip().contains(QDir::toNativeSeparators(path)));
    QVERIFY(m_system->messageBoxes.shown.isEmpty());

    // A click lists them, each with its place; Return on it too, as the Tab key
    // reaches it. Long lines wrap.
    QTest::mouseClick(status, Qt::LeftButton);
    auto *problems = window.findChild<QDialog *>("SettingsProblems");
    QVERIFY(problems && problems->isVisible());
    QCOMPARE(problems->findChild<QPlainTextEdit *>()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Removes the first dialog, so that the findChild() below can only find one opened by the key
    // press.
    delete problems;
    QVERIFY(status->focusPolicy() & Qt::TabFocus);
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, so this has to come before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&window));
    status->setFocus();
    // Sent to the window and not to the button, so that the key travels through the real focus
    // handling, as it does for a user.
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    problems = window.findChild<QDialog *>("SettingsProblems");
    QVERIFY(problems && problems->isVisible());
    // Return must not reach OK or Cancel as a default button, which would have recorded an exit.
    QVERIFY(m_system->exits.codes.isEmpty());
    const QString listed = problems->findChild<QPlainTextEdit *>()->toPlainText();
    QVERIFY2(listed.startsWith(QDir::toNativeSeparators(path) + ":1: file type \"Image\""),
             qPrintable(listed));
    // No line break means a single entry, in agreement with the "1 problem" of the status line.
    QCOMPARE(listed.count('\n'), 0);
}

void TestMainWindow::noProfilesAreExplained()
{
    // A valid file with a file type but no EXE: nothing is damaged or missing, yet there is
    // nothing to start.
    m_environment->useSettings(
        "<R><GENERAL><ENTRY name=\"Image\" extention=\"*.png\"/></GENERAL></R>");
    Dropvane &window = make();
    window.showFileListPage();
    window.show();

    auto *said = window.findChild<QLabel *>("MF_QL_NoProfiles");
    QVERIFY(said->isVisible());
    // The text names the settings file in use, so the user knows which one to add a profile to.
    QVERIFY2(
        said->text().contains(QDir::toNativeSeparators(qEnvironmentVariable("DROPVANE_SETTINGS"))),
        qPrintable(said->text()));
    QVERIFY(!window.findChild<QPushButton *>("BF_QPB_AcceptButton")->isEnabled());
}

// The test needs a platform that can show, expose and activate windows, since several checks wait
// for exactly that.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
