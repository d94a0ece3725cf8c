#include "WindowTest.h"
#include "batch/RecentBatches.h"
#include "filelist/BatchActions.h"
#include "filelist/FileGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>

namespace {

const QByteArray batchXml = R"(<R><GENERAL>
    <ENTRY name="Result" extention="*.vtu"/><ENTRY name="Text" extention="*.txt"/>
  </GENERAL>
  <EXE name="Other"><FILECMD fileExt="NA"><TYPE interface="Text"><ENTRY tag="a" line="~file~"/>
    </TYPE></FILECMD></EXE>
  <EXE name="Viewer"><FILECMD fileExt="NA"><TYPE interface="Result;Text">
    <ENTRY tag="a" line="~num~ ~file~"/></TYPE></FILECMD></EXE></R>)";

const QString viewer = "/opt/viewer/bin/viewer";

} // namespace

class TestBatches : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savedBatchOpensWithTheStepsThatCameSince();
    void aBatchThatCannotBeUsedChangesNothing();
    void groupingHoldsBackAStepStillBeingWritten();

private:
    QGridLayout *grid() const { return m_window->findChild<QGridLayout *>("MF_QGL_FileList"); }
    QPushButton *button(int row) const
    {
        return qobject_cast<QPushButton *>(fileGridWidget(grid(), row, NameColumn));
    }
    QCheckBox *include(int row) const
    {
        return qobject_cast<QCheckBox *>(fileGridWidget(grid(), row, IncludeColumn));
    }
    QStringList names() const
    {
        QStringList texts;
        for (int row = 1; button(row); ++row)
            texts.append(button(row)->text());
        return texts;
    }
    QStringList lines()
    {
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
        if (m_system->previews.shown.size() != 1)
            qFatal("Ctrl+P showed %d previews", int(m_system->previews.shown.size()));
        QStringList shown = m_system->previews.shown.takeFirst().lines;
        shown.replaceInStrings(m_files->path() + "/", QString());
        return shown;
    }
    // A step written secondsAgo.
    void step(const QString &name, int secondsAgo = 3600)
    {
        TestEnvironment::writeFile(file(name), "step\n");
        QFile written(file(name));
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                    QFileDevice::FileModificationTime));
    }
    QAction *listAction(const QString &text) const
    {
        for (QAction *action : m_window->findChild<QScrollArea *>("MF_QSA_FileList")->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    QString status() const { return m_window->statusBar()->currentMessage(); }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
        waitForRows(*m_window);
    }
    void chooseProfile(int row)
    {
        auto *selector = m_window->findChild<QGridLayout *>("MF_QGL_ExeLists");
        auto *radio = qobject_cast<QRadioButton *>(selector->itemAtPosition(row, 0)->widget());
        QVERIFY(radio);
        radio->click();
    }
    RecentBatches recentBatches() const
    {
        return RecentBatches(m_environment->sessionDir() + "Dropvane.ini",
                             qEnvironmentVariable("DROPVANE_SETTINGS"));
    }
};

void TestBatches::init()
{
    setUpWorld(batchXml, TestEnvironment::recentXml({{"02.Viewer", viewer}}));
}

void TestBatches::cleanup()
{
    tearDownWorld();
}

// Saved with Ctrl+S, the batch keeps the series by its pattern: opened again
// after the simulation went on, it takes the new steps, holds back the one
// still being written, and says so; profile and program come back with it.
void TestBatches::savedBatchOpensWithTheStepsThatCameSince()
{
    for (const char *name : {"r_0001.vtu", "r_0002.vtu", "r_0003.vtu", "notes.txt"})
        step(name);
    start({"r_0001.vtu", "r_0002.vtu", "r_0003.vtu", "notes.txt"});
    chooseProfile(1);
    QTest::keyClick(m_window.get(), Qt::Key_G, Qt::ControlModifier);
    waitForRows(*m_window);
    QCOMPARE(names(), QStringList({"r_####.vtu  1-3 (3 files)", "notes.txt", "Browse.."}));
    QVERIFY(listAction("Recent Batches") && !listAction("Recent Batches")->isEnabled());

    m_system->fileDialogs.answers.enqueue(file("kept"));
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    const QString saved = file("kept.dvnbatch");
    QVERIFY2(QFileInfo::exists(saved), qPrintable(status()));
    QCOMPARE(m_system->fileDialogs.saveRequests.size(), 1);
    QCOMPARE(m_system->fileDialogs.saveRequests.first().filter,
             QString("Dropvane batches (*.dvnbatch)"));
    const QByteArray document = TestEnvironment::readFile(saved);
    QVERIFY2(document.contains("pattern=\"r_####.vtu\" steps=\"0001-0003\""), document.constData());
    QVERIFY(document.contains("profile=\"Viewer\""));
    QVERIFY(document.contains("exe=\"" + viewer.toUtf8() + "\""));
    QCOMPARE(recentBatches().read(), QStringList{saved});
    QVERIFY(listAction("Recent Batches")->isEnabled());

    // An hour later: two more steps, the newest still being written.
    step("r_0004.vtu");
    step("r_0005.vtu", 2);
    TestEnvironment::writeFile(m_environment->recentFile(),
                               TestEnvironment::recentXml({{"02.Viewer", viewer}}));
    start({});
    chooseProfile(0);
    QVERIFY(m_window->findChild<BatchActions *>()->openBatchFile(saved));
    waitForRows(*m_window);
    QCOMPARE(names(),
             QStringList({"r_####.vtu  1-4 (4 files)", "r_0005.vtu", "notes.txt", "Browse.."}));
    QVERIFY(!include(2)->isChecked());
    QTRY_VERIFY2(status().contains("2 steps added since (4-5)") &&
                     status().contains("r_0005.vtu is still being written: left out"),
                 qPrintable(status()));
    // The held-back step keeps its number: ~num~ counts every row.
    QCOMPARE(lines(), QStringList({"0 r_0001.vtu", "1 r_0002.vtu", "2 r_0003.vtu", "3 r_0004.vtu",
                                   "5 notes.txt"}));

    // A batch chooses no program the user did not choose for the profile.
    QByteArray foreign = TestEnvironment::readFile(saved);
    foreign.replace(viewer.toUtf8(), "/opt/other/tool");
    TestEnvironment::writeFile(file("foreign exe.dvnbatch"), foreign);
    QVERIFY(m_window->findChild<BatchActions *>()->openBatchFile(file("foreign exe.dvnbatch")));
    QTRY_VERIFY2(status().contains("The batch names the program " +
                                   QDir::toNativeSeparators("/opt/other/tool") +
                                   ", which is not remembered for profile \"Viewer\""),
                 qPrintable(status()));
    QVERIFY(!TestEnvironment::readFile(m_environment->recentFile()).contains("/opt/other/tool"));
    QVERIFY(m_window->findChild<BatchActions *>()->openBatchFile(saved));

    // The recent batches open it too.
    QMenu *menu = listAction("Recent Batches")->menu();
    QVERIFY(menu);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().first()->text(), QDir::toNativeSeparators(saved));
    QCOMPARE(menu->actions().last()->text(),
             QDir::toNativeSeparators(file("foreign exe.dvnbatch")));
    step("r_0005.vtu");
    menu->actions().first()->trigger();
    waitForRows(*m_window);
    QCOMPARE(names(), QStringList({"r_####.vtu  1-5 (5 files)", "notes.txt", "Browse.."}));

    // One that is gone is told, and offered no more.
    QVERIFY(QFile::remove(file("foreign exe.dvnbatch")));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    menu->actions().last()->trigger();
    QCOMPARE(m_system->messageBoxes.shown.last().title, QString("Can't Open Batch"));
    QCOMPARE(recentBatches().read(), QStringList{saved});
}

void TestBatches::aBatchThatCannotBeUsedChangesNothing()
{
    step("a.txt");
    start({"a.txt"});
    TestEnvironment::writeFile(file("foreign.dvnbatch"), "<DVN><EXE/></DVN>");
    QVERIFY(!m_window->findChild<BatchActions *>()->openBatchFile(file("foreign.dvnbatch")));
    QCOMPARE(names(), QStringList({"a.txt", "Browse.."}));
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, QString("Can't Open Batch"));
    QCOMPARE(m_system->messageBoxes.shown.first().text,
             "Can't open the batch " + QDir::toNativeSeparators(file("foreign.dvnbatch")) +
                 ": it is not a Dropvane batch file (its root element is DVN, not DVNBATCH)");
    QVERIFY(recentBatches().read().isEmpty());

    // A save that cannot be written says why, and leaves nothing.
    m_system->fileDialogs.answers.enqueue(file("no such folder/b.dvnbatch"));
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_system->messageBoxes.shown.size(), 2);
    QCOMPARE(m_system->messageBoxes.shown.last().title, QString("Can't Save Batch"));
    QVERIFY(recentBatches().read().isEmpty());
}

void TestBatches::groupingHoldsBackAStepStillBeingWritten()
{
    step("r_01.vtu");
    step("r_02.vtu");
    step("r_03.vtu", 1);
    start({"r_01.vtu", "r_02.vtu", "r_03.vtu"});
    QTest::keyClick(m_window.get(), Qt::Key_G, Qt::ControlModifier);
    waitForRows(*m_window);
    QCOMPARE(names(), QStringList({"r_##.vtu  1-2 (2 files)", "r_03.vtu", "Browse.."}));
    QVERIFY(!include(2)->isChecked());
    QTRY_COMPARE(status(), QString("r_03.vtu is still being written: left out"));

    // Once written, it joins at the next grouping.
    step("r_03.vtu");
    QTest::mouseClick(include(2), Qt::LeftButton);
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"r_##.vtu  1-3 (3 files)", "Browse.."}));

    // A step that comes while grouping is on waits likewise, although the rows
    // are as many as before: the new step is not the series' own yet.
    step("r_04.vtu", 1);
    m_window->addFileRow(file("r_04.vtu"));
    m_window->addFileRow("Browse..");
    QTRY_COMPARE(status(), QString("r_04.vtu is still being written: left out"));
    waitForRows(*m_window);
    QCOMPARE(names(), QStringList({"r_##.vtu  1-3 (3 files)", "r_04.vtu", "Browse.."}));
    QVERIFY(!include(2)->isChecked());
}

QTEST_MAIN(TestBatches)
#include "tst_batches.moc"
