#include "Dropvane.h"
#include "FakeSystem.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsOnTheDropPageInItsMode_data();
    void startsOnTheDropPageInItsMode();
    void formCarriesItsTexts();
    void imagesLoad();
    void createsTheUserFolderWithItsParents();
    void leavesAnExistingUserFolderAlone();
    void cancelExitsWithTen_data();
    void cancelExitsWithTen();
    void missingSettingsAreReported_data();
    void missingSettingsAreReported();
    void readsSettingsFromTheConfigurationFolders_data();
    void readsSettingsFromTheConfigurationFolders();
};

void TestMainWindow::startsOnTheDropPageInItsMode_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("title");

    QTest::newRow("standalone") << QByteArray() << QByteArray() << "Dropvane v0.3a[DM]";
    QTest::newRow("hosted") << QByteArray("KRT_APPLICATION") << QByteArray("1")
                            << "Dropvane v0.3a[AM]";
    QTest::newRow("hosted, empty value")
        << QByteArray("KRT_APPLICATION") << QByteArray("") << "Dropvane v0.3a[AM]";
    QTest::newRow("other letter case stays standalone")
        << QByteArray("krt_application") << QByteArray("1") << "Dropvane v0.3a[DM]";
}

void TestMainWindow::startsOnTheDropPageInItsMode()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, title);

    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    if (!variable.isEmpty())
        environment.env.set(variable, value);
    FakeSystem system;
    Dropvane window;
    window.show();

    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.windowTitleText(), title);
    QCOMPARE(window.findChild<QStackedWidget *>("DVN_SW_MainPage")->currentIndex(), 0);
    const bool hosted = title.endsWith("[AM]");
    auto *executables = window.findChild<QGroupBox *>("MF_QGB_Executable");
    QCOMPARE(executables->isHidden(), hosted);

    window.showFileListPage();
    QCOMPARE(window.findChild<QStackedWidget *>("DVN_SW_MainPage")->currentIndex(), 1);
    QCOMPARE(executables->isVisible(), !hosted);
    QVERIFY(system.messageBoxes.shown.isEmpty());
}

void TestMainWindow::formCarriesItsTexts()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    FakeSystem system;
    Dropvane window;

    QCOMPARE(window.objectName(), QString("Dropvane"));
    QVERIFY(window.acceptDrops());
    QCOMPARE(window.font().family(), QString("Tahoma"));
    QCOMPARE(window.font().pointSize(), 10);
    QCOMPARE(window.findChild<QLabel *>("MP01_QL_Text")->text(),
             QString("Drag and Drop your files here"));
    QCOMPARE(window.findChild<QPushButton *>("BF_QPB_AcceptButton")->text(), QString("OK"));
    QCOMPARE(window.findChild<QPushButton *>("BF_QPB_CancelButton")->text(), QString("Cancel"));
    QCOMPARE(window.findChild<QGroupBox *>("MF_QGB_MainList")->title(),
             QString("Selected Files :"));
    QCOMPARE(window.findChild<QGroupBox *>("MF_QGB_Executable")->title(),
             QString("Select Executables"));
    for (const char *name : {"MF_QGL_FileList", "MF_QGL_ExeLists", "P01_QF_MainFrame",
                             "MP02_QF_MainFrame", "MF_QF_BotFrame", "Page01", "Page02"})
        QVERIFY2(window.findChild<QObject *>(name), name);
}

void TestMainWindow::imagesLoad()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    FakeSystem system;
    Dropvane window;

    // Both icons need the ICO image plugin.
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().availableSizes(), QList<QSize>{QSize(207, 255)});
    const QIcon remove(":/files/images/unCheck.ico");
    QVERIFY(!remove.isNull());
    QCOMPARE(remove.availableSizes().size(), 9);
    QVERIFY(!remove.pixmap(20, 20).isNull());
    const QPixmap crest = window.findChild<QLabel *>("MP01_QL_Crest")->pixmap();
    QCOMPARE(crest.size(), QSize(207, 255));
}

void TestMainWindow::createsTheUserFolderWithItsParents()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    const QString profile = environment.profileDir() + "/deeper/still";
    environment.env.set("USERPROFILE", QFile::encodeName(profile));
    FakeSystem system;
    Dropvane window;

    QVERIFY(QFileInfo(profile + "/.dvn").isDir());
    // A first start leaves the empty store behind.
    QFile recent(profile + "/.dvn/Recent.xml");
    QVERIFY(recent.open(QIODevice::ReadOnly));
    QCOMPARE(recent.readAll(), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));
}

void TestMainWindow::leavesAnExistingUserFolderAlone()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    QVERIFY(QDir().mkpath(environment.sessionDir()));
    TestEnvironment::writeFile(environment.sessionDir() + "tmpSesFile0000.txt", "kept\n");
    const QByteArray recent = "<DVN><EXE><ENTRY name=\"01.Keldra\" file=\"/opt/k\"/></EXE></DVN>";
    environment.writeRecent(recent);
    FakeSystem system;
    Dropvane window;

    QCOMPARE(QDir(environment.sessionDir()).entryList(QDir::Files),
             QStringList({"Recent.xml", "tmpSesFile0000.txt"}));
    QCOMPARE(environment.readRecent(), recent);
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

    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    if (hosted)
        environment.env.set("KRT_APPLICATION", "");
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();

    QTest::mouseClick(window.findChild<QPushButton *>("BF_QPB_CancelButton"), Qt::LeftButton);
    QCOMPARE(system.exits.codes, QList<int>{10});
    QVERIFY(system.starter.starts.isEmpty());
}

void TestMainWindow::missingSettingsAreReported_data()
{
    QTest::addColumn<bool>("pointAtMissingFile");
    QTest::newRow("nothing found") << false;
    QTest::newRow("named file missing, nothing beside the program") << true;
}

void TestMainWindow::missingSettingsAreReported()
{
    QFETCH(bool, pointAtMissingFile);

    TestEnvironment environment;
    if (pointAtMissingFile)
        environment.env.set("DROPVANE_SETTINGS",
                            QFile::encodeName(environment.profileDir() + "/nowhere/Setting.xml"));
    FakeSystem system;
    Dropvane window;

    QCOMPARE(system.messageBoxes.shown.size(), 1);
    const ShownMessage &message = system.messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Can't Open Setting XML file"));
    const QString besideProgram = QCoreApplication::applicationDirPath() + "/xml/Setting.xml";
    QVERIFY2(message.text.startsWith("Can't Open : " + besideProgram + "\n"),
             qPrintable(message.text));
    // The other places are listed too, beside-the-program only once.
    QCOMPARE(message.text.count(besideProgram), 1);
    QVERIFY(message.text.contains(environment.userConfigDir() + "/dropvane/Setting.xml"));
    QVERIFY(message.text.contains(environment.systemConfigDir() + "/dropvane/Setting.xml"));
    if (pointAtMissingFile)
        QVERIFY(message.text.contains(environment.profileDir() + "/nowhere/Setting.xml"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QVERIFY(!message.hasParent);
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

    TestEnvironment environment;
    const auto write = [](const QString &folder, const QByteArray &name) {
        QVERIFY(QDir().mkpath(folder + "/dropvane"));
        TestEnvironment::writeFile(folder + "/dropvane/Setting.xml",
                                   "<R><EXE name=\"" + name + "\"/></R>");
    };
    if (inUserFolder)
        write(environment.userConfigDir(), "User");
    if (inSystemFolder)
        write(environment.systemConfigDir(), "System");
    FakeSystem system;
    Dropvane window;

    QVERIFY(system.messageBoxes.shown.isEmpty());
    const auto *radio = qobject_cast<QRadioButton *>(
        window.findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(0, 0)->widget());
    QVERIFY(radio);
    QCOMPARE(radio->text(), firstLabel);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
