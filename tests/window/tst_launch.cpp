/*
 * Checks what pressing OK does with the files in the list: which program is started and with which
 * arguments, what is written to the session file or to the output, and with which code the tool
 * exits. A test first puts its settings in place, then builds the window with start(), and presses
 * OK through clickOk(). The outcome is read from the recorders in m_system, which note starts,
 * message boxes, output and exit codes while the test process runs on. Session files are the
 * exception: they are real files, looked up in the session folder of m_environment.
 */
#include "WindowTest.h"
#include "filelist/FileGrid.h"
#include "intake/IntakeNames.h"
#include "system/Platform.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Has a file type but no EXE element, so the window ends up without a profile. The attribute is
// spelled "extention" in this format.
const QByteArray noProfilesXml =
    R"(<R><GENERAL><ENTRY name="Scene" extention="*.sca"/></GENERAL></R>)";

// The spaces matter: the path has to reach the starter as one program name and not be split.
const QString viewer = "/opt/tools/the viewer";
const QString otherViewer = "/opt/tools/another viewer";

} // namespace

class TestLaunch : public WindowTest
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every data row, not just once per function, so no
    // row sees the files or recorded calls of the one before.
    void init();
    void cleanup();

    // Qt Test pairs a function with its table by the "_data" suffix, so the two have to be renamed
    // together.
    void nothingToHandOver_data();
    void nothingToHandOver();
    void hostedModeNeedsItsOwnProfileFirst_data();
    void hostedModeNeedsItsOwnProfileFirst();
    void hostedModeStartsTheFirstProfilesProgram();
    void okReadsTheRows();
    void okUsesTheSelectedProfile();
    void removedRowsAreNumberedAsTheyNowAre();
    void aWarningKeepsTheWindow_data();
    void aWarningKeepsTheWindow();

private:
    // Starts the window with files in the list and an executable shown for both profiles.
    void clickOk(Dropvane &window)
    {
        // click() does nothing on a disabled button, so a test that needs the slot to run
        // regardless has to invoke it on the window, as nothingToHandOver() does.
        QMetaObject::invokeMethod(window.findChild<QPushButton *>("BF_QPB_AcceptButton"), "click");
    }
    QCheckBox *check(Dropvane &window, int row, int column)
    {
        // Row 0 is the header with the switches for a whole column; the files start at row 1. The
        // cast gives null when the cell holds something other than a check box, and callers use
        // the result unchecked.
        return qobject_cast<QCheckBox *>(
            fileGridWidget(window.findChild<QGridLayout *>("MF_QGL_FileList"), row, column));
    }
    QStringList sessionFiles() const
    {
        // Folders are listed too, so anything left under that name counts. A session folder that
        // does not exist gives an empty list as well.
        return QDir(m_environment->sessionDir())
            .entryList({"tmpSesFile*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

void TestLaunch::init()
{
    // The remembered programs are keyed by label, which is the two-digit place of the profile, a
    // dot and its name. Profile 1 thus shows viewer and profile 2 otherViewer.
    setUpWorld(sessionAndDirectXml, TestEnvironment::recentXml({{"01.Keldra Session", viewer},
                                                                {"02.Direct", otherViewer}}));
}

void TestLaunch::cleanup()
{
    tearDownWorld();
}

void TestLaunch::nothingToHandOver_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("hosted");
    // The codes in the order they were recorded; an empty list means that the tool did not ask to
    // exit.
    QTest::addColumn<QList<int>>("exits");
    QTest::addColumn<int>("messages");

    QTest::newRow("empty list") << sessionAndDirectXml << QStringList() << false << QList<int>()
                                << 0;
    QTest::newRow("empty list, hosted")
        << sessionAndDirectXml << QStringList() << true << QList<int>() << 0;
    // With the wrong first profile the message and exit 0 come even though there is no file to
    // hand over. The row above, whose first profile is accepted, ends silently.
    QTest::newRow("empty list, hosted: the profile check still comes first")
        << firstProfileNamed("Viewer") << QStringList() << true << QList<int>{0} << 1;
    QTest::newRow("no profiles") << noProfilesXml << QStringList{"a.sca"} << false << QList<int>()
                                 << 0;
}

void TestLaunch::nothingToHandOver()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, files);
    QFETCH(bool, hosted);
    QFETCH(QList<int>, exits);
    QFETCH(int, messages);

    m_environment->useSettings(settings);
    Dropvane &window = start(files, hosted);
    // Without profiles OK is disabled; the slot itself must cope all the same.
    QVERIFY(QMetaObject::invokeMethod(&window, "AcceptButton"));
    // The whole list is compared, so a second exit would fail the test just as a wrong code would.
    QCOMPARE(m_system->exits.codes, exits);
    QCOMPARE(m_system->messageBoxes.shown.size(), messages);
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->output.lines.isEmpty());
    QVERIFY(sessionFiles().isEmpty());
}

void TestLaunch::hostedModeNeedsItsOwnProfileFirst_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("refused"); // the first profile when refused, else empty

    QTest::newRow("another profile first") << firstProfileNamed("Viewer") << "Viewer";
    // The name is compared with its letter case: "keldra" does not count as "Keldra".
    QTest::newRow("the name in small letters") << firstProfileNamed("keldra") << "keldra";
    // An empty string stands for "not refused"; the test derives from it whether a message is due.
    QTest::newRow("anywhere in the name") << firstProfileNamed("My Keldra 2") << QString();
    QTest::newRow("no profiles at all") << noProfilesXml << QString();
}

void TestLaunch::hostedModeNeedsItsOwnProfileFirst()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, refused);
    const bool message = !refused.isEmpty();

    m_environment->useSettings(settings);
    Dropvane &window = start({"a.sca"}, true);
    // Marked in the status line from the start, with the file and its first profile.
    const QString settingsFile =
        QDir::toNativeSeparators(QFile::decodeName(qgetenv("DROPVANE_SETTINGS")));
    // The same sentence is expected in two places, the problem list and the standard error line,
    // so it is built once here.
    const QString problem = message ? "hosted mode uses the first profile of " + settingsFile +
                                          ", \"" + refused +
                                          "\", but its name does not contain \"Keldra\": put "
                                          "the host's profile first"
                                    : QString();
    auto *status = window.findChild<QToolButton *>("MF_QTB_SettingsStatus");
    QVERIFY(status);
    // Without a refusal the list is opened only when the status line shows more than the bare file
    // name, that is, when it reports some other problem.
    if (message || status->text() != "Setting.xml") {
        status->click();
        const QString listed = window.findChild<QDialog *>("SettingsProblems")
                                   ->findChild<QPlainTextEdit *>()
                                   ->toPlainText();
        // Only the first line is compared, as further problems may follow it.
        if (message)
            QCOMPARE(listed.section('\n', 0, 0), settingsFile + ": " + problem);
        else
            QVERIFY2(!listed.contains("hosted mode"), qPrintable(listed));
    }
    // The problem is already on the status line, but the host's log gets nothing until OK is
    // pressed.
    QVERIFY(m_system->standardError.text.isEmpty());
    clickOk(window);

    // A refusal also exits with 0, so the code alone does not tell the host that something went
    // wrong.
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QCOMPARE(m_system->messageBoxes.shown.size(), message ? 1 : 0);
    // One line for the host's log.
    QCOMPARE(m_system->standardError.text, message ? "dropvane: " + problem + "\n" : QString());
    if (message) {
        const ShownMessage shown = m_system->messageBoxes.shown.first();
        QCOMPARE(shown.title, QString("Problem Finding Keldra Settings"));
        QCOMPARE(shown.text, QString("Can't find Keldra setting in the Settings.xml, please "
                                     "check installation"));
        QVERIFY(!shown.hasParent);
        // Nothing of the slot runs after the exit, even when the exit returns.
        QVERIFY(m_system->output.lines.isEmpty());
    } else if (settings != noProfilesXml) {
        // An accepted hosted run hands the file over as a line of output and, as checked below,
        // starts nothing and leaves no session file.
        QCOMPARE(m_system->output.lines, QStringList{file("a.sca")});
    }
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(sessionFiles().isEmpty());
}

void TestLaunch::hostedModeStartsTheFirstProfilesProgram()
{
    // An "NA" profile first: the host's run starts its newest remembered program.
    m_environment->useSettings(R"(<R><GENERAL><ENTRY name="Scene" extention="*.sca"/></GENERAL>
  <EXE name="Keldra Direct"><FILECMD fileExt="NA"><TYPE interface="Scene"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD>
    <CMD><ARG line="-x"/></CMD></EXE></R>)");
    // Both entries carry the same label. The first one counts as the newest, so viewer is expected
    // to start and otherViewer is not.
    m_environment->writeRecent(TestEnvironment::recentXml(
        {{"01.Keldra Direct", viewer}, {"01.Keldra Direct", otherViewer}}));
    Dropvane &window = start({"a.sca"}, true);
    clickOk(window);

    QCOMPARE(m_system->starter.starts.size(), 1);
    QCOMPARE(m_system->starter.starts.first().first,
             Platform::programText(QFileInfo(viewer).absoluteFilePath()));
    // The argument from CMD comes first, then the line of the file with "~file~" replaced by its
    // path.
    QCOMPARE(m_system->starter.starts.first().second, QStringList({"-x", file("a.sca")}));
    QVERIFY(m_system->output.lines.isEmpty());
    QCOMPARE(m_system->exits.codes, QList<int>{0});
}

void TestLaunch::okReadsTheRows()
{
    // These become rows 1 to 4: a.sca, b.txt, c.sca and d.sca.
    Dropvane &window = start({"a.sca", "b.txt", "c.sca", "d.sca"});
    // Row 2 excluded; row 3 without "Dis"; every row with "Vec".
    QTest::mouseClick(check(window, 2, IncludeColumn), Qt::LeftButton);
    QTest::mouseClick(check(window, 3, DisColumn), Qt::LeftButton);
    // A click in the header row switches the whole column, including row 2, which is excluded at
    // this moment: b.txt gets its "vector 1" below.
    QTest::mouseClick(check(window, 0, VecColumn), Qt::LeftButton);
    // The box, not the look, decides: row 2 is checked again but left greyed,
    // and row 4's box is cleared while its row stays usable.
    check(window, 2, IncludeColumn)->setChecked(true);
    // setChecked() does not emit clicked(), unlike the mouse click above. This makes sure that box
    // and look really disagree before OK is pressed.
    QVERIFY(!check(window, 2, DisColumn)->isEnabled());
    check(window, 4, IncludeColumn)->setChecked(false);
    QVERIFY(check(window, 4, DisColumn)->isEnabled());
    // What a row says is kept by the list, not read back from how its widgets
    // look: a switch hidden still counts.
    check(window, 1, VecColumn)->hide();
    clickOk(window);

    const QString session = m_environment->sessionDir() + "tmpSesFile0000.txt";
    QCOMPARE(m_system->starter.starts.size(), 1);
    QCOMPARE(m_system->starter.starts.first().first,
             Platform::programText(QFileInfo(viewer).absoluteFilePath()));
    QCOMPARE(m_system->starter.starts.first().second, QStringList({"-s", session}));
    // The files are numbered from 0: a.sca gets 0, b.txt 1 and c.sca 2. Clearing "Dis" drops the
    // display line of c.sca but leaves its number alone, and d.sca, unchecked, has no lines at
    // all. The two spaces after "open" for b.txt are part of the expected text.
    QCOMPARE(TestEnvironment::readFile(session),
             ("open scn \"" + file("a.sca") + "\"\ndisplay 0\nvector 0\nopen  \"" + file("b.txt") +
              "\"\ndisplay 1\nvector 1\nopen scn \"" + file("c.sca") + "\"\nvector 2\n")
                 .toUtf8());
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestLaunch::okUsesTheSelectedProfile()
{
    Dropvane &window = start({"a.sca", "b b.txt"});
    // Grid row 1 is the second profile. The click is aimed near the corner, at the indicator,
    // because the middle of a wide cell may lie outside the part that reacts.
    QTest::mouseClick(
        qobject_cast<QRadioButton *>(
            window.findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(1, 0)->widget()),
        Qt::LeftButton, {}, QPoint(6, 6));
    clickOk(window);

    QCOMPARE(m_system->starter.starts.size(), 1);
    QCOMPARE(m_system->starter.starts.first().first,
             Platform::programText(QFileInfo(otherViewer).absoluteFilePath()));
    // "b b.txt" stays one argument despite its space, and this profile passes "~file~" on as it
    // stands.
    QCOMPARE(m_system->starter.starts.first().second,
             QStringList({"--", "~file~", file("a.sca"), file("b b.txt")}));
    QVERIFY(sessionFiles().isEmpty());
    QCOMPARE(m_system->exits.codes, QList<int>{0});
}

void TestLaunch::removedRowsAreNumberedAsTheyNowAre()
{
    Dropvane &window = start({"a.sca", "b.txt", "c.sca"});
    // Unchecks a.sca, the row that Ctrl+Delete then takes out. b.txt moves up to number 0 and
    // c.sca to 1.
    QTest::mouseClick(check(window, 1, IncludeColumn), Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_Delete, Qt::ControlModifier);
    clickOk(window);

    // "~num~" counts the rows left, from 0.
    QCOMPARE(TestEnvironment::readFile(m_environment->sessionDir() + "tmpSesFile0000.txt"),
             ("open  \"" + file("b.txt") + "\"\ndisplay 0\nopen scn \"" + file("c.sca") +
              "\"\ndisplay 1\n")
                 .toUtf8());
}

void TestLaunch::aWarningKeepsTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("title");

    // The starter would succeed in this row, so the warning can only come from the name.
    QTest::newRow("refused: a line break in a file name")
        << "two\nlines.sca" << true << "Can't Hand Over Files";
    QTest::newRow("failed: the program did not start")
        << "a.sca" << false << "Can't Start Executable";
}

void TestLaunch::aWarningKeepsTheWindow()
{
    QFETCH(QString, name);
    QFETCH(bool, starts);
    QFETCH(QString, title);

    // The answer that the recorded starter gives; it has to be set before OK is pressed.
    m_system->starter.result = starts;
    Dropvane &window = start({name});
    if (name.startsWith("excluded"))
        QTest::mouseClick(check(window, 1, IncludeColumn), Qt::LeftButton);
    clickOk(window);

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, title);
    // A line break in the name shows escaped.
    const QString said = name.startsWith("excluded") ? QString("Keldra Session")
                         : starts                    ? shownText(file(name))
                                                     : viewer;
    QVERIFY2(m_system->messageBoxes.shown.first().text.contains(said),
             qPrintable(m_system->messageBoxes.shown.first().text));
    if (name.startsWith("excluded"))
        QVERIFY(m_system->starter.starts.isEmpty());
    // After a warning the tool neither exits nor closes its window, so the list is still there for
    // another try.
    QVERIFY(m_system->exits.codes.isEmpty());
    QVERIFY(window.isVisible());
    if (starts)
        return;

    // The user may try again, with another executable or the same.
    m_system->starter.result = true;
    clickOk(window);
    // The failed attempt is recorded too, hence two starts but one exit.
    QCOMPARE(m_system->starter.starts.size(), 2);
    QCOMPARE(m_system->exits.codes, QList<int>{0});
}

// Supplies main() with the application object that widgets need. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
