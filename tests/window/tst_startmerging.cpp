#include "WindowTest.h"
#include "filelist/FileGrid.h"
#include "selector/SelectorRows.h"
#include "window/StartMerging.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

class TestStartMerging : public WindowTest
{
    Q_OBJECT

private slots:
    void init() { setUpWorld(sessionAndDirectXml); }
    void cleanup() { tearDownWorld(); }
    void ownStartChoosesItsProfile();
    void anUnknownProfileIsTold();
    void theWindowsOptionsTakeTheirActions();
    void handedStartsComeInAsADrop();

private:
    QStringList names() const
    {
        const auto *grid = m_window->findChild<QGridLayout *>("MF_QGL_FileList");
        QStringList texts;
        for (int row = 1;
             auto *button = qobject_cast<QPushButton *>(fileGridWidget(grid, row, NameColumn));
             ++row)
            texts.append(button->text());
        return texts;
    }
    QRadioButton *radio(int row) const
    {
        const auto *grid = m_window->findChild<QGridLayout *>("MF_QGL_ExeLists");
        return qobject_cast<QRadioButton *>(selectorWidget(grid, row, 0));
    }
};

void TestStartMerging::ownStartChoosesItsProfile()
{
    Dropvane &window = make();
    StartRequest own;
    own.profile = "02.Direct";
    mergeStartsInto(&window, nullptr, own, {file("a.sca"), file("b.txt")});
    window.show();
    waitForRows(window);
    QCOMPARE(names(), QStringList({"a.sca", "b.txt", "Browse.."}));
    QVERIFY(radio(1)->isChecked() && !radio(0)->isChecked());
    // A start alone says nothing of merging.
    QVERIFY(!window.statusBar()->currentMessage().contains("starts"));
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

void TestStartMerging::anUnknownProfileIsTold()
{
    Dropvane &window = make();
    StartRequest own;
    own.profile = "Nope";
    mergeStartsInto(&window, nullptr, own, {});
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, QString("No Such Profile"));
    QVERIFY(m_system->messageBoxes.shown.first().text.contains("\"Nope\""));
    QVERIFY(radio(0)->isChecked());
}

// --series and --add-folder do what Ctrl+G and Ctrl+Shift+O do.
void TestStartMerging::theWindowsOptionsTakeTheirActions()
{
    Dropvane &window = make();
    StartRequest own;
    own.groupSeries = true;
    own.addFolderDialog = true;
    mergeStartsInto(&window, nullptr, own, {file("s_1.sca"), file("s_2.sca")});
    window.show();
    waitForRows(window);
    QCOMPARE(names().size(), 2);
    QVERIFY2(names().first().startsWith("s_#.sca"), qPrintable(names().join('|')));
    QTRY_COMPARE(m_system->fileDialogs.requests.size(), 1);
}

void TestStartMerging::handedStartsComeInAsADrop()
{
    Dropvane &window = make();
    auto *channel = new StartChannel(&window);
    mergeStartsInto(&window, channel, StartRequest(), {});
    window.show();
    // A launcher's Open: file URIs come in, other addresses are refused by name.
    channel->takeLauncherRequest(
        {QUrl::fromLocalFile(file("c d.sca")).toString(), "https://example.org/x.sca"}, QString());
    channel->takeLauncherRequest({QUrl::fromLocalFile(file("e.txt")).toString()}, QString());
    QTRY_COMPARE(names(), QStringList({"c d.sca", "e.txt", "Browse.."}));
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, QString("Can't Add Files"));
    QVERIFY(m_system->messageBoxes.shown.first().text.contains("https://example.org/x.sca"));
    QCOMPARE(window.statusBar()->currentMessage(), QString("3 files from 3 starts"));
    // A message that is not a request of the program is dropped.
    QVERIFY(!channel->takeMessage(QByteArray("dropvane-start-1\nf\0\0\0\x02/x", 24)));
    QCOMPARE(names().size(), 3);
}

QTEST_MAIN(TestStartMerging)
#include "tst_startmerging.moc"
