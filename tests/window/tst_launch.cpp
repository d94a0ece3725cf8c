#include "Dropvane.h"
#include "FakeSystem.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QByteArray launchXml = R"(<R>
  <GENERAL><ENTRY name="Scene" extention="*.sca"/><ENTRY name="Text" extention="*.txt"/></GENERAL>
  <EXE name="Keldra Session">
    <INTERFACES><ENTRY name="Scene" interface="scn"/></INTERFACES>
    <FILECMD fileExt="txt"><TYPE interface="Scene;Text">
      <ENTRY tag="a_open" line="open ~int~ ~file~"/><ENTRY tag="b_dis" line="display ~num~"/>
    </TYPE></FILECMD>
    <CMD><ARG line="-s"/><ARG line="~file~"/><ARG line="x~file~x~file~"/></CMD>
  </EXE>
  <EXE name="Direct">
    <FILECMD fileExt="NA"><TYPE interface="Scene;Text"><ENTRY tag="file" line="~file~"/></TYPE></FILECMD>
    <CMD><ARG line="--"/><ARG line="~file~"/></CMD>
  </EXE>
</R>)";

const QByteArray notHostXml = R"(<R><GENERAL><ENTRY name="Scene" extention="*.sca"/></GENERAL>
  <EXE name="Viewer"><FILECMD fileExt="txt"><TYPE interface="Scene"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD></EXE>
  <EXE name="Keldra"><FILECMD fileExt="txt"><TYPE interface="Scene"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD></EXE>
</R>)";

const QString viewer = "/opt/tools/the viewer";

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyListDoesNothing_data();
    void emptyListDoesNothing();
    void hostedModeNeedsItsOwnProfileFirst();
    void sessionFileWay();
    void directWay();
    void hostedModePrintsTheLines();
    void failedStartKeepsTheWindow();
    void allSessionNamesTaken_data();
    void allSessionNamesTaken();
    void sessionFileThatCannotBeWritten();
    void lineBreakInAFileName();
    void tooManyArgumentsForTheDirectWay();
    void noProfilesNoAction();

private:
    // Starts the window with files in the list, a shown executable for both profiles.
    std::unique_ptr<Dropvane> start(const QStringList &names, bool hosted = false);
    void clickOk(Dropvane &window)
    {
        auto *ok = window.findChild<QPushButton *>("BF_QPB_AcceptButton");
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    QString file(const QString &name) const { return m_files->filePath(name); }
    QStringList sessionFiles() const
    {
        return QDir(m_environment->sessionDir())
            .entryList({"tmpSesFile*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<FakeSystem> m_system;
};

void TestLaunch::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    m_environment->useSettings(launchXml);
    m_environment->writeRecent("<DVN><EXE><ENTRY name=\"01.Keldra Session\" file=\"" +
                               viewer.toUtf8() + "\"/><ENTRY name=\"02.Direct\" file=\"" +
                               viewer.toUtf8() + "\"/></EXE></DVN>");
    m_files = std::make_unique<QTemporaryDir>();
    m_system = std::make_unique<FakeSystem>();
}

void TestLaunch::cleanup()
{
    m_system.reset();
    m_files.reset();
    m_environment.reset();
}

std::unique_ptr<Dropvane> TestLaunch::start(const QStringList &names, bool hosted)
{
    if (hosted)
        m_environment->env.set("KRT_APPLICATION", "");
    auto window = std::make_unique<Dropvane>();
    if (!names.isEmpty()) {
        window->showFileListPage();
        for (const QString &name : names)
            window->addFileRow(file(name));
        window->addFileRow("Browse..");
    }
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void TestLaunch::emptyListDoesNothing_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<QList<int>>("exits");
    QTest::addColumn<int>("messages");

    QTest::newRow("standalone") << launchXml << false << QList<int>() << 0;
    QTest::newRow("hosted") << launchXml << true << QList<int>() << 0;
    QTest::newRow("hosted, the profile check still comes first")
        << notHostXml << true << QList<int>{0} << 1;
}

void TestLaunch::emptyListDoesNothing()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, hosted);
    QFETCH(QList<int>, exits);
    QFETCH(int, messages);

    m_environment->useSettings(settings);
    auto window = start({}, hosted);
    clickOk(*window);
    QCOMPARE(m_system->exits.codes, exits);
    QCOMPARE(m_system->messageBoxes.shown.size(), messages);
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->output.lines.isEmpty());
    QVERIFY(sessionFiles().isEmpty());
}

void TestLaunch::hostedModeNeedsItsOwnProfileFirst()
{
    m_environment->useSettings(notHostXml);
    auto window = start({"a.sca"}, true);
    clickOk(*window);

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Problem Finding Keldra Settings"));
    QCOMPARE(message.text,
             QString("Can't find Keldra setting in the Settings.xml, please check installation"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QVERIFY(!message.hasParent);
    // Nothing of the slot runs after the exit, even when the exit returns.
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QVERIFY(m_system->output.lines.isEmpty());
    QVERIFY(sessionFiles().isEmpty());
}

void TestLaunch::sessionFileWay()
{
    TestEnvironment::writeFile(m_environment->sessionDir() + "tmpSesFile0000.txt", "old\n");
    TestEnvironment::writeFile(m_environment->sessionDir() + "tmpSesFile0003.txt", "old\n");
    auto window = start({"a.sca", "b.txt", "c.sca"});
    auto *grid = window->findChild<QGridLayout *>("MF_QGL_FileList");
    // Row 2 excluded; row 3 without "Dis".
    QTest::mouseClick(qobject_cast<QCheckBox *>(grid->itemAt(7 * 2)->widget()), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QCheckBox *>(grid->itemAt(7 * 3 + 3)->widget()), Qt::LeftButton);
    clickOk(*window);

    const QString session = m_environment->sessionDir() + "tmpSesFile0000.txt";
    QCOMPARE(m_system->starter.starts.size(), 1);
    QCOMPARE(m_system->starter.starts.first().first, viewer);
    QCOMPARE(m_system->starter.starts.first().second,
             QStringList({"-s", session, "x" + session + "x" + session}));
    QCOMPARE(
        TestEnvironment::readFile(session),
        ("open scn " + file("a.sca") + "\ndisplay 0\nopen scn " + file("c.sca") + "\n").toUtf8());
    QCOMPARE(sessionFiles(), QStringList{"tmpSesFile0000.txt"});
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestLaunch::directWay()
{
    TestEnvironment::writeFile(m_environment->sessionDir() + "tmpSesFile0000.NA", "old\n");
    auto window = start({"a.sca", "b b.txt"});
    QMetaObject::invokeMethod(
        window->findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(1, 0)->widget(),
        "click");
    clickOk(*window);

    QCOMPARE(m_system->starter.starts.size(), 1);
    QCOMPARE(m_system->starter.starts.first().first, viewer);
    QCOMPARE(m_system->starter.starts.first().second,
             QStringList({"--", "~file~", file("a.sca"), file("b b.txt")}));
    QCOMPARE(sessionFiles(), QStringList{"tmpSesFile0000.NA"});
    QCOMPARE(m_system->exits.codes, QList<int>{0});
}

void TestLaunch::hostedModePrintsTheLines()
{
    TestEnvironment::writeFile(m_environment->sessionDir() + "tmpSesFile0000.txt", "old\n");
    auto window = start({"a.sca", "b.txt"}, true);
    clickOk(*window);

    QCOMPARE(m_system->output.lines, QStringList({"open scn " + file("a.sca"), "display 0",
                                                  "open  " + file("b.txt"), "display 1"}));
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(sessionFiles().isEmpty());
}

void TestLaunch::failedStartKeepsTheWindow()
{
    m_system->starter.result = false;
    auto window = start({"a.sca"});
    clickOk(*window);

    QCOMPARE(m_system->starter.starts.size(), 1);
    QVERIFY(m_system->exits.codes.isEmpty());
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().icon, QMessageBox::Warning);
    QVERIFY2(m_system->messageBoxes.shown.first().text.contains(viewer),
             qPrintable(m_system->messageBoxes.shown.first().text));
    QVERIFY(window->isVisible());

    // The user may try again, with another executable or the same.
    m_system->starter.result = true;
    clickOk(*window);
    QCOMPARE(m_system->starter.starts.size(), 2);
    QCOMPARE(m_system->exits.codes, QList<int>{0});
}

void TestLaunch::allSessionNamesTaken_data()
{
    QTest::addColumn<bool>("hosted");
    QTest::newRow("standalone") << false;
    QTest::newRow("hosted") << true;
}

void TestLaunch::allSessionNamesTaken()
{
    QFETCH(bool, hosted);
    for (int number = 0; number < 1000; ++number)
        QVERIFY(QDir().mkpath(m_environment->sessionDir() +
                              QString("tmpSesFile%1.txt/held").arg(number, 4, 10, QChar('0'))));
    auto window = start({"a.sca"}, hosted);
    clickOk(*window);

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.text, QString("<span style=\"font-size:10pt; color:#aa0000\">Error : Can't "
                                   "create temp Session File <br/></span>"));
    QCOMPARE(message.title, QString());
    QCOMPARE(message.icon, QMessageBox::Warning);
    QVERIFY(m_system->exits.codes.isEmpty());
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->output.lines.isEmpty());
}

void TestLaunch::sessionFileThatCannotBeWritten()
{
    auto window = start({"a.sca"});
    // The per-user folder went away while the window was open.
    QVERIFY(QDir(m_environment->sessionDir()).removeRecursively());
    clickOk(*window);

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QVERIFY(m_system->messageBoxes.shown.first().text.contains(
        QDir::cleanPath(m_environment->sessionDir() + "tmpSesFile0000.txt")));
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->exits.codes.isEmpty());
}

void TestLaunch::lineBreakInAFileName()
{
    auto window = start({"a.sca", "two\nlines.sca"});
    clickOk(*window);

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QVERIFY(m_system->messageBoxes.shown.first().text.contains(file("two\nlines.sca")));
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->exits.codes.isEmpty());
    QVERIFY(sessionFiles().isEmpty());
}

void TestLaunch::tooManyArgumentsForTheDirectWay()
{
    auto window = start({QString(200 * 1024, 'x') + ".sca"});
    QMetaObject::invokeMethod(
        window->findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(1, 0)->widget(),
        "click");
    clickOk(*window);

    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, QString("Too Many Arguments"));
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->exits.codes.isEmpty());
}

void TestLaunch::noProfilesNoAction()
{
    m_environment->useSettings(
        "<R><GENERAL><ENTRY name=\"Scene\" extention=\"*.sca\"/></GENERAL></R>");
    auto window = start({"a.sca"});
    // OK is disabled then; the slot itself must cope all the same.
    QVERIFY(!window->findChild<QPushButton *>("BF_QPB_AcceptButton")->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(window.get(), "AcceptButton"));
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->exits.codes.isEmpty());
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
