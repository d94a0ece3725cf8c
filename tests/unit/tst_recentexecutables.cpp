#include "Encodings.h"
#include "RecentExecutables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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
    void encodings_data();
    void encodings();
    void roundTripKeepsUnusualPaths();
    void pathsXmlCannotCarryAreLeftOut();
    void failedWriteLeavesTheOldFile();
    void backupKeepsTheOldFileBeforeTheSave();
    void loadingTheFile();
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

    QTest::newRow("bare ampersand keeps the entries before it")
        << QByteArray(
               R"(<DVN><EXE><ENTRY name="01.A" file="/a"/><ENTRY name="01.A" file="/b & c"/>)"
               R"(<ENTRY name="01.A" file="/d"/></EXE></DVN>)")
        << QStringList{"/a"};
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

    QString fault;
    QCOMPARE(parseRecentExecutables(document, &fault).value("01.A"), files);
    QVERIFY(!fault.isEmpty());
}

// The entries of "01.A" after the prolog, each line ended by end.
static QByteArray recentDocument(const QStringList &files, const char *end = "\n")
{
    QString text = "<DVN>" + QString(end) + "<EXE>" + end;
    for (const QString &file : files)
        text += "<ENTRY name=\"01.A\" file=\"" + file + "\"/>" + end;
    text += "</EXE>" + QString(end) + "</DVN>" + end;
    return text.toUtf8();
}

void TestRecentExecutables::encodings_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("whole");

    const QStringList muller{"C:/Programme/Müller/k.exe", "/opt/Æsir/bin"};
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"%1\"?>\n";
    const auto declared = [&](const char *encoding) {
        return QByteArray(declaration).replace("%1", encoding);
    };

    QTest::newRow("declared ISO-8859-1")
        << declared("ISO-8859-1") + inLatin1(recentDocument(muller)) << muller << true;
    QTest::newRow("declared ISO-8859-1 whose bytes are also UTF-8")
        << declared("ISO-8859-1") + recentDocument({"/opt/©"}) << QStringList{"/opt/Â©"} << true;
    QTest::newRow("declared windows-1252")
        << declared("windows-1252") + QByteArray("<DVN><EXE><ENTRY name=\"01.A\" file=\"/\x80\"/>"
                                                 "</EXE></DVN>")
        << QStringList{"/€"} << true;
    QTest::newRow("undeclared Latin-1, as the older writer left it")
        << inLatin1(recentDocument(muller)) << muller << true;
    QTest::newRow("undeclared, not UTF-8: windows-1252")
        << QByteArray("<DVN><EXE><ENTRY name=\"01.A\" file=\"/\x80\xe9\x81\"/></EXE></DVN>")
        << QStringList{"/€é\u0081"} << true;
    QTest::newRow("UTF-8 without byte-order mark") << recentDocument(muller) << muller << true;
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + recentDocument(muller) << muller << true;
    QTest::newRow("UTF-16 with byte-order mark and CRLF")
        << inUtf16(declared("UTF-16") + recentDocument(muller, "\r\n"), QSysInfo::LittleEndian)
        << muller << true;
    QTest::newRow("UTF-16 big-endian with byte-order mark")
        << inUtf16(recentDocument(muller), QSysInfo::BigEndian) << muller << true;
    QTest::newRow("declared UTF-16 but written in 8 bits")
        << declared("UTF-16") + recentDocument(muller) << muller << true;
    QTest::newRow("declared encoding unknown: as undeclared")
        << declared("x-no-such") + inLatin1(recentDocument(muller)) << muller << true;
    QTest::newRow("invalid byte after two good entries, declared UTF-8")
        << declared("UTF-8") +
               recentDocument({"/a", "/b", "/bad %1 byte", "/d"}).replace("%1", "\xff")
        << QStringList{"/a", "/b"} << false;
    QTest::newRow("invalid byte after two good entries, UTF-8 byte-order mark")
        << "\xEF\xBB\xBF" +
               recentDocument({"/a", "/b", "/bad %1 byte", "/d"}).replace("%1", "\xc3(")
        << QStringList{"/a", "/b"} << false;
}

void TestRecentExecutables::encodings()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, files);
    QFETCH(bool, whole);

    QString fault;
    QCOMPARE(parseRecentExecutables(document, &fault).value("01.A"), files);
    QCOMPARE(fault.isEmpty(), whole);
}

void TestRecentExecutables::roundTripKeepsUnusualPaths()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    RecentExecutableMap recent{
        {"01.Keldra",
         {"/opt/Kéldra Ω/bin/k", "C:\\Program Files\\k.exe", "/tab\tline\nfeed\rreturn", "/𝄞"}},
        {"02.名前", {"/tmp/a \"quoted\" & <angled> 'path'"}},
    };
    QVERIFY(writeRecentExecutables(path, recent).saved);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    RecentExecutableMap loaded = parseRecentExecutables(file.readAll());
    QCOMPARE(loaded, recent);

    loaded["01.Keldra"].prepend("/usr/local/bin/ñ");
    QVERIFY(writeRecentExecutables(path, loaded).saved);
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
    QVERIFY(writeRecentExecutables(path, old).saved);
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
    const RecentExecutablesWrite written = writeRecentExecutables(path, large);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written.saved);
    QVERIFY2(written.error.contains("too large"), qPrintable(written.error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Recent.xml"});
#else
    QSKIP("needs a file-size limit to make a write fail");
#endif
}

static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

static void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void TestRecentExecutables::pathsXmlCannotCarryAreLeftOut()
{
    // Written as they are, the writer drops the control character (another path)
    // and breaks every element after an unpaired surrogate.
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    const QString control = QString("/opt/a") + QChar(0x1) + "b";
    const QString surrogate = QString("/opt/c") + QChar(0xD800);
    const QString nonCharacter = QString("/opt/") + QChar(0xFFFF);
    const RecentExecutableMap recent{
        {"01.A", {"/opt/first", control, surrogate, "/opt/last"}},
        {"02.B", {nonCharacter, "/opt/b"}},
    };

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(R"(left out "/opt/aU\+0001b": XML cannot carry)"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(R"(left out "/opt/cU\+D800")"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(R"(left out "/opt/U\+FFFF")"));
    const RecentExecutablesWrite written = writeRecentExecutables(path, recent);

    QVERIFY(written.saved);
    QCOMPARE(written.leftOut, (QStringList{control, surrogate, nonCharacter}));
    QString fault;
    QCOMPARE(parseRecentExecutables(readFile(path), &fault),
             (RecentExecutableMap{{"01.A", {"/opt/first", "/opt/last"}}, {"02.B", {"/opt/b"}}}));
    QVERIFY(fault.isEmpty());
}

void TestRecentExecutables::backupKeepsTheOldFileBeforeTheSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    const QString backup = path + ".bak";
    const QByteArray damaged = R"(<DVN><EXE><ENTRY name="01.A" file="/a"/><ENTRY name="01.A" fi)";
    writeFile(path, damaged);
    writeFile(backup, "an older backup");
    const RecentExecutableMap recent{{"01.A", {"/new", "/a"}}};

    // A backup that cannot be made stops the save: the damaged file stays.
    QVERIFY(QFile::remove(backup));
    QVERIFY(QDir().mkpath(backup));
    RecentExecutablesWrite written = writeRecentExecutables(path, recent, backup);
    QVERIFY(!written.saved);
    QVERIFY2(written.error.contains("Recent.xml.bak"), qPrintable(written.error));
    QCOMPARE(readFile(path), damaged);

    QVERIFY(QDir(backup).removeRecursively());
    writeFile(backup, "an older backup");
    written = writeRecentExecutables(path, recent, backup);
    QVERIFY2(written.saved, qPrintable(written.error));
    QCOMPARE(readFile(backup), damaged);
    QCOMPARE(parseRecentExecutables(readFile(path)), recent);
}

void TestRecentExecutables::loadingTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");

    // A missing file is created with the empty structure.
    RecentExecutablesFile store = loadRecentExecutablesFile(path);
    QVERIFY(store.recent.isEmpty());
    QVERIFY(store.fault.isEmpty());
    QCOMPARE(readFile(path), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));

    // Nothing to lose in a blank file.
    writeFile(path, " \r\n");
    QVERIFY(loadRecentExecutablesFile(path).fault.isEmpty());

    writeFile(path,
              "<DVN><EXE>\n<ENTRY name=\"01.A\" file=\"/a\"/>\n<ENTRY name=\"01.A\" file=\"&\"/>");
    store = loadRecentExecutablesFile(path);
    QCOMPARE(store.recent, (RecentExecutableMap{{"01.A", {"/a"}}}));
    QVERIFY2(store.fault.startsWith("line 3: "), qPrintable(store.fault));

    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    store = loadRecentExecutablesFile(path);
    QVERIFY(store.recent.isEmpty());
    QVERIFY(!store.fault.isEmpty());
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
