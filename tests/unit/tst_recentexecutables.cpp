#include "RecentExecutables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

class TestRecentExecutables : public QObject
{
    Q_OBJECT

private slots:
    void writesTheStoreFormat();
    void readsEntriesInDocumentOrder();
    void damagedDocuments_data();
    void damagedDocuments();
    void roundTripKeepsUnusualPaths();
    void failedWriteLeavesTheOldFile();
    void removeShown_data();
    void removeShown();
};

void TestRecentExecutables::writesTheStoreFormat()
{
    QCOMPARE(serializeRecentExecutables({}), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));

    const RecentExecutableMap recent{
        {"02.Other", {"/opt/b"}},
        {"01.Keldra", {"/opt/new", "/opt/old"}},
        {"03.Empty", {}},
    };
    QCOMPARE(serializeRecentExecutables(recent),
             QByteArray("<DVN>\n"
                        "    <EXE>\n"
                        "        <ENTRY name=\"01.Keldra\" file=\"/opt/new\"/>\n"
                        "        <ENTRY name=\"01.Keldra\" file=\"/opt/old\"/>\n"
                        "        <ENTRY name=\"02.Other\" file=\"/opt/b\"/>\n"
                        "    </EXE>\n"
                        "</DVN>\n"));
}

void TestRecentExecutables::readsEntriesInDocumentOrder()
{
    // The first DVN anywhere, its first EXE, every ENTRY below that at any depth.
    const RecentExecutableMap recent = parseRecentExecutables(R"(
        <OUTER>
          <DVN>
            <EXE>
              <ENTRY name="01.A" file="/x"/>
              <GROUP><ENTRY name="01.A" file="/x"/></GROUP>
              <ENTRY name="09.Gone" file="/y"/>
              <ENTRY file="/nameless"/>
            </EXE>
            <EXE><ENTRY name="01.A" file="/second-exe"/></EXE>
          </DVN>
          <DVN><EXE><ENTRY name="01.A" file="/second-dvn"/></EXE></DVN>
        </OUTER>)");

    QCOMPARE(recent, (RecentExecutableMap{
                         {"01.A", {"/x", "/x"}},
                         {"09.Gone", {"/y"}},
                         {"", {"/nameless"}},
                     }));
}

void TestRecentExecutables::damagedDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << QStringList();
    QTest::newRow("truncated keeps the entries before the fault")
        << QByteArray(R"(<DVN><EXE><ENTRY name="01.A" file="/a"/><ENTRY name="01.A" fi)")
        << QStringList{"/a"};
    QByteArray deep = R"(<DVN><EXE><ENTRY name="01.A" file="/a"/>)";
    for (int i = 0; i < 100000; ++i)
        deep += "<X>";
    deep += R"(<ENTRY name="01.A" file="/deep"/>)";
    QTest::newRow("deep nesting ends the reading") << deep << QStringList{"/a"};
}

void TestRecentExecutables::damagedDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, files);

    QCOMPARE(parseRecentExecutables(document).value("01.A"), files);
}

void TestRecentExecutables::roundTripKeepsUnusualPaths()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    RecentExecutableMap recent{
        {"01.Keldra", {"/opt/Kéldra Ω/bin/k", "C:\\Program Files\\k.exe"}},
        {"02.名前", {"/tmp/a \"quoted\" & <angled> 'path'"}},
    };
    QVERIFY(writeRecentExecutables(path, recent));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    RecentExecutableMap loaded = parseRecentExecutables(file.readAll());
    QCOMPARE(loaded, recent);

    loaded["01.Keldra"].prepend("/usr/local/bin/ñ");
    QVERIFY(writeRecentExecutables(path, loaded));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(parseRecentExecutables(file.readAll()), loaded);
}

void TestRecentExecutables::failedWriteLeavesTheOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    const RecentExecutableMap old{{"01.Keldra", {"/opt/k"}}};
    QVERIFY(writeRecentExecutables(path, old));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A file-size limit makes the write fail part-way, even for root; the signal
    // it raises would end the test.
    RecentExecutableMap large = old;
    for (int i = 0; i < 200; ++i)
        large["01.Keldra"].append(QString("/opt/tool-%1").arg(i));
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = writeRecentExecutables(path, large);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Recent.xml"});
#else
    QSKIP("needs a file-size limit to make a write fail");
#endif
}

void TestRecentExecutables::removeShown_data()
{
    QTest::addColumn<RecentExecutableMap>("recent");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("position");
    QTest::addColumn<RecentExecutableMap>("expected");
    QTest::addColumn<bool>("removed");

    QTest::newRow("one label: by position, even among equal paths")
        << RecentExecutableMap{{"01.A", {"/a", "/b", "/a"}}} << QStringList{"/a", "/b", "/a"} << 2
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}} << true;
    QTest::newRow("last entry leaves an empty list under the label")
        << RecentExecutableMap{{"01.A", {"/a"}}} << QStringList{"/a"} << 0
        << RecentExecutableMap{{"01.A", {}}} << true;
    QTest::newRow("row shared with an older label: by text, from that label")
        << RecentExecutableMap{{"01.A", {"/a"}}, {"01.Old", {"/old"}}} << QStringList{"/old", "/a"}
        << 0 << RecentExecutableMap{{"01.A", {"/a"}}, {"01.Old", {}}} << true;
    QTest::newRow("row shared: the current label's copy goes first")
        << RecentExecutableMap{{"01.A", {"/same"}}, {"01.Old", {"/same", "/x"}}}
        << QStringList{"/same", "/x", "/same"} << 2
        << RecentExecutableMap{{"01.A", {}}, {"01.Old", {"/same", "/x"}}} << true;
    QTest::newRow("other rows are never touched")
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}, {"02.B", {"/shown"}}}
        << QStringList{"/shown"} << 0
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}, {"02.B", {"/shown"}}} << false;
}

void TestRecentExecutables::removeShown()
{
    QFETCH(RecentExecutableMap, recent);
    QFETCH(QStringList, shown);
    QFETCH(int, position);
    QFETCH(RecentExecutableMap, expected);
    QFETCH(bool, removed);

    QCOMPARE(removeShownExecutable(recent, "01.A", shown, position), removed);
    QCOMPARE(recent, expected);
}

QTEST_GUILESS_MAIN(TestRecentExecutables)
#include "tst_recentexecutables.moc"
